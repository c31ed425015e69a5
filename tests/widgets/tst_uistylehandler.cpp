// SPDX-License-Identifier: LGPL-2.1-or-later
#include "wyltest.h"

#include <wyl/uistylehandler.h>

#include <QFile>
#include <QResource>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>

using wyl::UIStyleHandler;

namespace {

// The link template exactly as applications' style sheets and older releases have it.
const QByteArray expectedTemplate
    = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
      "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\r"
      "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\r"
      "p, li { white-space: pre-wrap; }\r"
      "</style></head><body style=\" font-family:'%1'; font-size:%2pt; font-style:%3;\">\r"
      "<a href=\"%4\"><span style=\" text-decoration: underline; color:%5;\">%6</span></a></p>"
      "</body></html>";

using FontVariant = std::function<QFont(const UIStyleHandler&)>;

} // namespace

// Allows the function type to be stored in a QVariant, which test columns need. It has to stand
// outside any namespace and before the first use as a column type.
Q_DECLARE_METATYPE(FontVariant)

class tst_UIStyleHandler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void templateResource();
    void fontVariants_data();
    void fontVariants();
    void makeLink_data();
    void makeLink();
    void linkInRichText();
    void makeColoredText_data();
    void makeColoredText();
};

void tst_UIStyleHandler::templateResource()
{
    const QString path = QStringLiteral(":/wyl/template/Url.template");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.size(), 378);
    // Compared byte by byte: the template has four carriage returns and no line feeds, so an
    // editor or tool that converts line ends would break it.
    QCOMPARE(bytes, expectedTemplate);
    // QResource hands out the bytes of a resource as they are only if it is stored without
    // compression.
    QCOMPARE(QResource(path).compressionAlgorithm(), QResource::NoCompression);
    QCOMPARE(UIStyleHandler::linkTemplate(), QString::fromLatin1(expectedTemplate));
}

// Each row carries a call on the handler along with the size and weight it must give, so one test
// body serves all the variants.
void tst_UIStyleHandler::fontVariants_data()
{
    QTest::addColumn<FontVariant>("variant");
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<QFont::Weight>("weight");

    // On a 13-point base font that is itself bold and italic.
    QTest::newRow("createFont") << FontVariant([](const UIStyleHandler& h) {
        return h.createFont(9.5, QFont::Normal);
    }) << 9.5 << QFont::Normal;
    // Only the weight is given, so the size stays at the base font's 13 points.
    QTest::newRow("fontWithWeight")
        << FontVariant([](const UIStyleHandler& h) { return h.fontWithWeight(QFont::Light); })
        << 13.0 << QFont::Light;
    // The number is added to the base size, not multiplied with it: 13 + 2 = 15.
    QTest::newRow("fontBigger") << FontVariant([](const UIStyleHandler& h) {
        return h.fontBigger(2.0, QFont::Bold);
    }) << 15.0 << QFont::Bold;
    QTest::newRow("fontSmaller") << FontVariant([](const UIStyleHandler& h) {
        return h.fontSmaller(2.0, QFont::Normal);
    }) << 11.0 << QFont::Normal;
    // 13 - 0.5 = 12.5, so sizes must not be rounded to whole points.
    QTest::newRow("fontSmaller by a fraction")
        << FontVariant([](const UIStyleHandler& h) { return h.fontSmaller(0.5, QFont::Bold); })
        << 12.5 << QFont::Bold;
    // Here the number is the size itself, whatever the base font has.
    QTest::newRow("fontWithSize") << FontVariant([](const UIStyleHandler& h) {
        return h.fontWithSize(20.0, QFont::Black);
    }) << 20.0 << QFont::Black;
}

void tst_UIStyleHandler::fontVariants()
{
    QFETCH(FontVariant, variant);
    QFETCH(double, pointSize);
    QFETCH(QFont::Weight, weight);

    QFont base(QStringLiteral("DejaVu Serif"));
    base.setPointSizeF(13.0);
    // No row expects this weight, so a variant that forgot to set its own would fail. Italic
    // likewise differs from a new font's default.
    base.setWeight(QFont::DemiBold);
    base.setItalic(true);
    const UIStyleHandler handler(base);
    const QFont font = variant(handler);

    QCOMPARE(font.pointSizeF(), pointSize);
    QCOMPARE(font.weight(), weight);
    // Everything else comes from the base font, which stays as it was.
    QCOMPARE(font.family(), base.family());
    QVERIFY(font.italic());
    // The handler returns changed copies. Had a variant altered the base font, later calls would
    // start from the wrong size.
    QCOMPARE(handler.baseFont(), base);
}

// The body column is the style attribute expected once the font's family, size and style have been
// filled in.
void tst_UIStyleHandler::makeLink_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("body");

    // A whole size is written without decimals, as 13pt and not 13.0pt.
    QTest::newRow("whole points") << "https://www.example.org/"
                                  << "Example" << 13.0 << false
                                  << " font-family:'Sans'; font-size:13pt; font-style:normal;";
    QTest::newRow("half points, bold")
        << "mailto:info@example.org"
        << "Mail us" << 12.5 << true << " font-family:'Sans'; font-size:12.5pt; font-style:bold;";
    // Sizes are written with six significant digits, so 10.123456789 becomes 10.1235.
    QTest::newRow("six digits") << "https://example.org"
                                << "x" << 10.123456789 << false
                                << " font-family:'Sans'; font-size:10.1235pt; font-style:normal;";
    // Markup in the texts is the caller's to give; it is not escaped.
    QTest::newRow("markup kept") << "https://example.org/?a=1&b=2"
                                 << "<b>Home</b>" << 9.0 << false
                                 << " font-family:'Sans'; font-size:9pt; font-style:normal;";
    // Percent signs in the data are data, not markers to fill.
    QTest::newRow("percent-encoded address")
        << "https://example.org/?q=a%3Fb%25c%6"
        << "Search" << 9.0 << false << " font-family:'Sans'; font-size:9pt; font-style:normal;";
    // The text contains the template's own markers. Filling them one after another would replace
    // those as well, so all values have to go in at once.
    QTest::newRow("markers in the text") << "https://example.org/"
                                         << "50% off: %1 %5 %6" << 9.0 << true
                                         << " font-family:'Sans'; font-size:9pt; font-style:bold;";
}

void tst_UIStyleHandler::makeLink()
{
    QFETCH(QString, url);
    QFETCH(QString, text);
    QFETCH(double, pointSize);
    QFETCH(bool, bold);
    QFETCH(QString, body);

    QFont font(QStringLiteral("Sans"));
    font.setPointSizeF(pointSize);
    const QString link = UIStyleHandler::makeLink(url, text, font, QStringLiteral("#1a2b3c"), bold);

    // The template's four carriage returns give five lines. The fourth holds the font, the fifth
    // the link, and the first three have no markers.
    const QStringList lines = link.split(QLatin1Char('\r'));
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(3), QStringLiteral("</style></head><body style=\"%1\">").arg(body));
    // This form of arg() fills both markers in one pass, so a "%1" within the text survives in the
    // expected string too.
    QCOMPARE(lines.at(4),
        QStringLiteral("<a href=\"%1\"><span style=\" text-decoration: underline; color:#1a2b3c;\">"
                       "%2</span></a></p></body></html>")
            .arg(url, text));
    // The lines before the body must come out exactly as they are in the template.
    QCOMPARE(lines.mid(0, 3).join(QLatin1Char('\r')),
        QString::fromLatin1(expectedTemplate).section(QLatin1Char('\r'), 0, 2));
}

// Checks the link as Qt's rich text engine reads it, not as a string, so it covers what a label
// would show.
void tst_UIStyleHandler::linkInRichText()
{
    QFont font(QStringLiteral("Sans"));
    font.setPointSizeF(11.0);
    QTextDocument document;
    document.setHtml(UIStyleHandler::makeLink(
        QStringLiteral("www.example.org"), font, QStringLiteral("#ff0000"), false));

    QCOMPARE(document.toPlainText(), QStringLiteral("www.example.org"));
    const QTextBlock block = document.firstBlock();
    const QTextFragment fragment = block.begin().fragment();
    // The format of an invalid fragment would say nothing about the link, so the test stops here
    // if none was found.
    QVERIFY(fragment.isValid());
    const QTextCharFormat format = fragment.charFormat();
    QVERIFY(format.isAnchor());
    QCOMPARE(format.anchorHref(), QStringLiteral("http://www.example.org"));
    // The size is set on the body, so this also shows that the link inherits it.
    QCOMPARE(format.fontPointSize(), 11.0);
    QVERIFY(format.fontUnderline());
    QCOMPARE(format.foreground().color(), QColor(Qt::red));
}

void tst_UIStyleHandler::makeColoredText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("expected");

    // The colour goes into the style as it was given, so both a hex value and a colour name work.
    QTest::newRow("hex") << "Done"
                         << "#ff0000"
                         << "<span style=\"color:#ff0000;\">Done</span>";
    QTest::newRow("name") << "Waiting"
                          << "gray"
                          << "<span style=\"color:gray;\">Waiting</span>";
    QTest::newRow("marker in text") << "100% (%1)"
                                    << "green"
                                    << "<span style=\"color:green;\">100% (%1)</span>";
    // Filling the colour first and the text second would turn this "%2" into "x". It has to stay,
    // since it came with the data.
    QTest::newRow("marker in the colour") << "x"
                                          << "%2"
                                          << "<span style=\"color:%2;\">x</span>";
}

// makeColoredText() is static and needs no handler or font, so each row is a plain comparison of
// strings.
void tst_UIStyleHandler::makeColoredText()
{
    QFETCH(QString, text);
    QFETCH(QString, color);
    QFETCH(QString, expected);
    QCOMPARE(UIStyleHandler::makeColoredText(text, color), expected);
}

WYL_TEST_MAIN(tst_UIStyleHandler)
#include "tst_uistylehandler.moc"
