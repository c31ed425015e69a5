// SPDX-License-Identifier: LGPL-2.1-or-later
#include "platform/cupsprinters.h"
#include "platform/librarytable.h"

#include <wyl/units.h>

#include <cups/cups.h>

#include <memory>

namespace wyl::platform {

PrinterBackend::~PrinterBackend() = default;

namespace {

// The functions of libcups that the backend calls. The library is opened at the first
// question to the printing system: it brings in TLS, Kerberos and Avahi, which an application
// that never prints should not load at start.
struct CupsFunctions
{
    decltype(&::cupsDoRequest) cupsDoRequest = nullptr;
    decltype(&::cupsEncryption) cupsEncryption = nullptr;
    decltype(&::cupsGetDefault2) cupsGetDefault2 = nullptr;
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::httpAssembleURIf) httpAssembleURIf = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
    decltype(&::httpConnect2) httpConnect2 = nullptr;
    decltype(&::httpSetTimeout) httpSetTimeout = nullptr;
    decltype(&::ippAddString) ippAddString = nullptr;
    decltype(&::ippAddStrings) ippAddStrings = nullptr;
    decltype(&::ippDelete) ippDelete = nullptr;
    decltype(&::ippFindAttribute) ippFindAttribute = nullptr;
    decltype(&::ippFirstAttribute) ippFirstAttribute = nullptr;
    decltype(&::ippGetCollection) ippGetCollection = nullptr;
    decltype(&::ippGetCount) ippGetCount = nullptr;
    decltype(&::ippGetGroupTag) ippGetGroupTag = nullptr;
    decltype(&::ippGetInteger) ippGetInteger = nullptr;
    decltype(&::ippGetName) ippGetName = nullptr;
    decltype(&::ippGetStatusCode) ippGetStatusCode = nullptr;
    decltype(&::ippGetString) ippGetString = nullptr;
    decltype(&::ippNewRequest) ippNewRequest = nullptr;
    decltype(&::ippNextAttribute) ippNextAttribute = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
};

void resolveCups(LibraryResolver& library, CupsFunctions& f)
{
    library.resolve(f.cupsDoRequest, "cupsDoRequest");
    library.resolve(f.cupsEncryption, "cupsEncryption");
    library.resolve(f.cupsGetDefault2, "cupsGetDefault2");
    library.resolve(f.cupsServer, "cupsServer");
    library.resolve(f.httpAssembleURIf, "httpAssembleURIf");
    library.resolve(f.httpClose, "httpClose");
    library.resolve(f.httpConnect2, "httpConnect2");
    library.resolve(f.httpSetTimeout, "httpSetTimeout");
    library.resolve(f.ippAddString, "ippAddString");
    library.resolve(f.ippAddStrings, "ippAddStrings");
    library.resolve(f.ippDelete, "ippDelete");
    library.resolve(f.ippFindAttribute, "ippFindAttribute");
    library.resolve(f.ippFirstAttribute, "ippFirstAttribute");
    library.resolve(f.ippGetCollection, "ippGetCollection");
    library.resolve(f.ippGetCount, "ippGetCount");
    library.resolve(f.ippGetGroupTag, "ippGetGroupTag");
    library.resolve(f.ippGetInteger, "ippGetInteger");
    library.resolve(f.ippGetName, "ippGetName");
    library.resolve(f.ippGetStatusCode, "ippGetStatusCode");
    library.resolve(f.ippGetString, "ippGetString");
    library.resolve(f.ippNewRequest, "ippNewRequest");
    library.resolve(f.ippNextAttribute, "ippNextAttribute");
    library.resolve(f.ippPort, "ippPort");
}

// Null when libcups or one of its functions is missing: then there is no printing system to
// ask, as when no scheduler runs.
const CupsFunctions* cups()
{
    return loadedTable<CupsFunctions>(
        PlatformLibrary::Cups, "printers are not available", &resolveCups);
}

// A scheduler that does not answer must not freeze the application for long: neither when
// connecting nor while it owes the answer to a request (libcups waits a minute by default).
static_assert(CupsPrinterBackend::connectTimeout.count() > 0);
static_assert(CupsPrinterBackend::answerTimeout.count() > 0);

// Each with the table that made the object.
struct HttpCloser
{
    const CupsFunctions* f = nullptr;
    void operator()(http_t* http) const { f->httpClose(http); }
};
struct IppDeleter
{
    const CupsFunctions* f = nullptr;
    void operator()(ipp_t* ipp) const { f->ippDelete(ipp); }
};
using Http = std::unique_ptr<http_t, HttpCloser>;
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

// Without a callback, a read or write that waits longer than the time-out fails.
Http connectToScheduler(const CupsFunctions& f)
{
    Http http(f.httpConnect2(f.cupsServer(), f.ippPort(), nullptr, AF_UNSPEC, f.cupsEncryption(), 1,
                  int(CupsPrinterBackend::connectTimeout.count()), nullptr),
        HttpCloser { &f });
    if (http) {
        f.httpSetTimeout(http.get(),
            std::chrono::duration<double>(CupsPrinterBackend::answerTimeout).count(), nullptr,
            nullptr);
    }
    return http;
}

// The status travels as two bytes, so any of 0 to 0xffff arrives, most of them outside the
// values that ipp_status_t names: it stays an int, never that enum.
int statusOf(const CupsFunctions& f, ipp_t* answer)
{
    return f.ippGetStatusCode(answer);
}

QString textOf(const CupsFunctions& f, ipp_attribute_t* attribute)
{
    const char* text = f.ippGetString(attribute, 0, nullptr);
    return text ? QString::fromUtf8(text) : QString();
}

// The queue of a destination: "beta" for its instance "beta/draft".
QString queueOf(const QString& destination)
{
    return destination.section(QLatin1Char('/'), 0, 0);
}

// Classes nest only this deep here; a loop of classes ends there too.
constexpr int maximumClassDepth = 4;

std::optional<QList<QSizeF>> queuePaperSizes(
    const CupsFunctions& f, http_t* http, const QString& queue, int depth);

} // namespace

namespace cupsanswer {

// IPP gives each class of status a range of its own; a client treats a code it does not know
// as the first of its range, so every code below the informational ones is a success.
bool isSuccess(int status)
{
    constexpr int firstInformational = 0x0100;
    return status >= IPP_STATUS_OK && status < firstInformational;
}

std::optional<QList<SystemPrinter>> printers(ipp_t* answer, const QString& defaultId)
{
    const CupsFunctions* f = cups();
    if (!answer || !f)
        return std::nullopt;
    const int status = statusOf(*f, answer);
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        return QList<SystemPrinter>();
    if (!isSuccess(status))
        return std::nullopt;

    QList<SystemPrinter> result;
    ipp_attribute_t* attribute = f->ippFirstAttribute(answer);
    while (attribute) {
        while (attribute && f->ippGetGroupTag(attribute) != IPP_TAG_PRINTER)
            attribute = f->ippNextAttribute(answer);
        if (!attribute)
            break;
        QString id;
        QString info;
        for (; attribute && f->ippGetGroupTag(attribute) == IPP_TAG_PRINTER;
             attribute = f->ippNextAttribute(answer)) {
            const char* name = f->ippGetName(attribute);
            if (!name)
                continue;
            if (qstrcmp(name, "printer-name") == 0)
                id = textOf(*f, attribute);
            else if (qstrcmp(name, "printer-info") == 0)
                info = textOf(*f, attribute);
        }
        if (id.isEmpty())
            continue;
        result.append(SystemPrinter { id, info.isEmpty() ? id : info, id == defaultId });
    }
    return result;
}

std::optional<QList<QSizeF>> paperSizes(ipp_t* answer)
{
    const CupsFunctions* f = cups();
    if (!answer || !f || !isSuccess(statusOf(*f, answer)))
        return std::nullopt;

    // One entry per paper, a paper listed twice (say with and without borders) included;
    // custom size ranges are not papers and are skipped.
    QList<QSizeF> sizes;
    ipp_attribute_t* supported
        = f->ippFindAttribute(answer, "media-size-supported", IPP_TAG_BEGIN_COLLECTION);
    const int count = supported ? f->ippGetCount(supported) : 0;
    for (int i = 0; i < count; ++i) {
        ipp_t* size = f->ippGetCollection(supported, i);
        ipp_attribute_t* x = f->ippFindAttribute(size, "x-dimension", IPP_TAG_INTEGER);
        ipp_attribute_t* y = f->ippFindAttribute(size, "y-dimension", IPP_TAG_INTEGER);
        if (!x || !y)
            continue;
        // IPP gives hundredths of a millimetre.
        sizes.append(QSizeF(
            mmToPoint(f->ippGetInteger(x, 0) / 100.0), mmToPoint(f->ippGetInteger(y, 0) / 100.0)));
    }
    return sizes;
}

QStringList memberNames(ipp_t* answer)
{
    QStringList names;
    const CupsFunctions* f = cups();
    ipp_attribute_t* members
        = answer && f ? f->ippFindAttribute(answer, "member-names", IPP_TAG_NAME) : nullptr;
    const int count = members ? f->ippGetCount(members) : 0;
    for (int i = 0; i < count; ++i) {
        if (const char* member = f->ippGetString(members, i, nullptr))
            names.append(QString::fromUtf8(member));
    }
    return names;
}

} // namespace cupsanswer

std::optional<QList<SystemPrinter>> CupsPrinterBackend::printers()
{
    const CupsFunctions* f = cups();
    if (!f)
        return std::nullopt;
    Http http = connectToScheduler(*f);
    if (!http)
        return std::nullopt;

    ipp_t* request = f->ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const wanted[] = { "printer-name", "printer-info" };
    f->ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
        int(sizeof(wanted) / sizeof(wanted[0])), nullptr, wanted);
    Ipp response(f->cupsDoRequest(http.get(), request, "/"), IppDeleter { f });
    if (!response)
        return std::nullopt;
    // Only a list is worth asking for the default.
    if (!cupsanswer::isSuccess(statusOf(*f, response.get())))
        return cupsanswer::printers(response.get(), QString());

    // The user's own default (lpoptions, LPDEST, PRINTER) comes before the scheduler's. It may
    // name an instance of a queue ("beta/draft"), which prints on that queue.
    const char* defaultName = f->cupsGetDefault2(http.get());
    const QString defaultId = defaultName ? queueOf(QString::fromUtf8(defaultName)) : QString();
    return cupsanswer::printers(response.get(), defaultId);
}

std::optional<QList<QSizeF>> CupsPrinterBackend::paperSizes(const QString& id)
{
    const QString queue = queueOf(id);
    const CupsFunctions* f = cups();
    if (queue.isEmpty() || !f)
        return std::nullopt;
    Http http = connectToScheduler(*f);
    if (!http)
        return std::nullopt;
    return queuePaperSizes(*f, http.get(), queue, 0);
}

namespace {

std::optional<QList<QSizeF>> queuePaperSizes(
    const CupsFunctions& f, http_t* http, const QString& queue, int depth)
{
    // The id becomes part of a URI path: let libcups percent-encode it.
    char uri[HTTP_MAX_URI];
    if (f.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost",
            f.ippPort(), "/printers/%s", queue.toUtf8().constData())
        < HTTP_URI_STATUS_OK) {
        return std::nullopt;
    }
    ipp_t* request = f.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    f.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const wanted[] = { "media-size-supported", "member-names" };
    f.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
        int(sizeof(wanted) / sizeof(wanted[0])), nullptr, wanted);
    Ipp response(f.cupsDoRequest(http, request, "/"), IppDeleter { &f });
    const std::optional<QList<QSizeF>> sizes = cupsanswer::paperSizes(response.get());
    if (!sizes || !sizes->isEmpty() || depth >= maximumClassDepth)
        return sizes;

    // The scheduler lists no papers for a class: its jobs print on its members, so the papers
    // are those of the first member that has any.
    const QStringList members = cupsanswer::memberNames(response.get());
    for (const QString& member : members) {
        if (member == queue)
            continue;
        const std::optional<QList<QSizeF>> memberSizes
            = queuePaperSizes(f, http, member, depth + 1);
        if (memberSizes && !memberSizes->isEmpty())
            return memberSizes;
    }
    return sizes;
}

} // namespace

namespace {

PrinterBackend* installedBackend = nullptr;

} // namespace

PrinterBackend* printerBackend()
{
    static CupsPrinterBackend cups;
    return installedBackend ? installedBackend : &cups;
}

void setPrinterBackend(PrinterBackend* backend)
{
    installedBackend = backend;
}

} // namespace wyl::platform
