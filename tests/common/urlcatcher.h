// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace wyl::test {

/// Takes the URLs that QDesktopServices would hand to the browser or mail program, for as long
/// as it exists, so that tests see what would be opened and nothing is opened.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    explicit UrlCatcher(const QStringList& schemes
        = { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto") })
        : m_schemes(schemes)
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlCatcher() override
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url); }

private:
    const QStringList m_schemes;
};

} // namespace wyl::test
