// SPDX-License-Identifier: LGPL-2.1-or-later
#include "picture_p.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace wyl::detail {

namespace {

QString doubledPath(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= path.lastIndexOf(QLatin1Char('/')))
        return path + QLatin1String("@2x");
    QString doubled = path;
    return doubled.insert(dot, QLatin1String("@2x"));
}

// The picture fitted into @p device pixels, its proportions kept, drawn from the copy that
// suits that many pixels. Its ratio is 1; the caller sets the one of its device.
QPixmap fittedInto(const QString& path, const QSize& device)
{
    const QSize natural = QPixmap(path).size();
    if (natural.isEmpty() || device.isEmpty())
        return {};
    // A 48 by 48 picture in a box of 72 by 60 gets a target of 60 by 60 and a ratio of 1.25, so
    // picture() shrinks the 96-pixel copy instead of enlarging the plain one.
    const QSize target = natural.scaled(device, Qt::KeepAspectRatio);
    QPixmap pixmap = picture(path, qreal(target.width()) / natural.width());
    // picture() keeps the plain size for ratios up to 1 or without a usable copy, and its rounding
    // may differ from the target's.
    if (pixmap.size() != target)
        pixmap = pixmap.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(1.0);
    return pixmap;
}

class PictureIconEngine : public QIconEngine
{
public:
    explicit PictureIconEngine(const QString& path)
        : m_path(path)
    {
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        return styled(fittedInto(m_path, size), mode);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        const qreal ratio = scale > 0 ? scale : 1.0;
        // Qt 6.4 to 6.7 ask for the device pixels they need; later versions give the logical
        // size.
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        const QSize device = size;
#else
        const QSize device = size * ratio;
#endif
        QPixmap pixmap = styled(fittedInto(m_path, device), mode);
        pixmap.setDevicePixelRatio(ratio);
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pixmap = styled(fittedInto(m_path, rect.size() * ratio), mode);
        pixmap.setDevicePixelRatio(ratio);
        // The rectangle is in logical pixels: 32 by 32 at a ratio of 1.5 is rendered as 48 by 48
        // and drawn as 32 by 32.
        QRect shown(QPoint(), pixmap.deviceIndependentSize().toSize());
        shown.moveCenter(rect.center());
        painter->drawPixmap(shown, pixmap);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const QSize natural = naturalSize();
        if (natural.isEmpty())
            return {};
        // Unlike pixmap(), this does not enlarge: a 48 by 48 picture answers 48 by 48 when asked
        // for 64 by 64.
        return natural.width() <= size.width() && natural.height() <= size.height()
            ? natural
            : natural.scaled(size, Qt::KeepAspectRatio);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        const QSize natural = naturalSize();
        return natural.isEmpty() ? QList<QSize>() : QList<QSize> { natural };
    }

    bool isNull() override
    {
        return naturalSize().isEmpty();
    }
    QString key() const override
    {
        return QStringLiteral("wyl::PictureIconEngine");
    }
    QIconEngine* clone() const override
    {
        return new PictureIconEngine(m_path);
    }

private:
    static QPixmap styled(const QPixmap& pixmap, QIcon::Mode mode)
    {
        if (mode == QIcon::Normal || mode == QIcon::Active || pixmap.isNull() || !qApp)
            return pixmap;
        QStyleOption option;
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    }

    QSize naturalSize()
    {
        // A default QSize is invalid, so the first call loads the file. A missing picture yields 0
        // by 0, which is valid, so it is not looked up again.
        if (!m_natural.isValid())
            m_natural = QPixmap(m_path).size();
        return m_natural;
    }

    QString m_path;
    QSize m_natural;
};

} // namespace

QPixmap picture(const QString& path, qreal ratio)
{
    QPixmap plain(path);
    if (plain.isNull())
        qWarning("wyl: there is no picture %s", qUtf8Printable(path));
    if (plain.isNull() || ratio <= 1.0)
        return plain;
    QPixmap doubled(doubledPath(path));
    if (doubled.isNull() || doubled.size() != plain.size() * 2) {
        qWarning("wyl: the picture %s has no copy of twice its size for high-density screens",
            qUtf8Printable(path));
        return plain;
    }
    // A plain size of 48 at a ratio of 1.5 gives 72 device pixels, which the ratio set below turns
    // back into 48 logical ones.
    const QSize device = plain.size() * ratio;
    if (device != doubled.size())
        doubled = doubled.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    doubled.setDevicePixelRatio(ratio);
    return doubled;
}

QIcon pictureIcon(const QString& path)
{
    return QIcon(new PictureIconEngine(path));
}

} // namespace wyl::detail
