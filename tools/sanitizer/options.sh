# Run-time options for programs built with WYL_SANITIZE or WYL_BUILD_FUZZERS.
# Sourced by tools/test and tools/fuzz; needs WYL_ROOT.
# shellcheck shell=bash

# Leaks are checked at exit; only the explained system-library leaks of lsan.supp are let
# through, and print_suppressions lists each one that was used, so the report shows them.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_init_order=1:check_initialization_order=1:detect_stack_use_after_return=1:handle_abort=1:allocator_may_return_null=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$WYL_ROOT/tools/sanitizer/lsan.supp:print_suppressions=1:report_objects=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:report_error_type=1}
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ]; then
    for symbolizer in llvm-symbolizer llvm-symbolizer-14; do
        if command -v "$symbolizer" >/dev/null; then
            ASAN_SYMBOLIZER_PATH=$(command -v "$symbolizer")
            export ASAN_SYMBOLIZER_PATH
            break
        fi
    done
fi
