# SPDX-License-Identifier: LGPL-2.1-or-later
#
# The compiler settings of the whole tree: the warnings every file is built with, and Qt's
# strict string rules, which many projects (KDE's compiler settings among them) turn on. The
# library and the examples are built with the strict rules, so that the headers' SLOT() forms
# and inline code keep compiling in such projects.
set(WYL_STRICT_STRING_DEFINITIONS
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

option(WYL_WARNINGS_AS_ERRORS "Fail the build on any compiler warning (on in continuous integration)"
    OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-Wall -Wextra -Wshadow)
    if(WYL_WARNINGS_AS_ERRORS)
        add_compile_options(-Werror)
    endif()
endif()
