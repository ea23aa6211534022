/*
 * Maps the program's clipboard format names onto Qt's QMimeData. Text, HTML and images go through
 * Qt's typed accessors; images are read back as PNG bytes. RTF is known under three MIME names,
 * and any other format name is used as the MIME type itself. SetData builds a new content from the
 * old one, so formats written one after another describe the same content. Changed is emitted
 * whenever the system clipboard changes.
 */
#include "platform/qt/QtClipboard.h"

#include "platform/qt/QtText.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace lf::qt
{

namespace
{

// The names a format goes by; the first is the one we write.
QStringList NamesOf(const std::string& format)
{
    // Reading accepts any of the three RTF names; writing uses only the first.
    if (format == lf::sys::kClipboardRtf)
        return {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                QStringLiteral("text/richtext")};
    return {ToQString(format)};
}

QByteArray ToBytes(const std::string& bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

QtClipboard::QtClipboard(QObject* parent) : QObject(parent)
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &QtClipboard::Changed);
}

bool QtClipboard::HasFormat(const std::string& format)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr)
        return false;
    if (format == lf::sys::kClipboardText)
        return data->hasText();
    if (format == lf::sys::kClipboardHtml)
        return data->hasHtml();
    if (format == lf::sys::kClipboardImage)
        return data->hasImage();
    // The first name present is enough.
    for (const QString& name : NamesOf(format))
        if (data->hasFormat(name))
            return true;
    return false;
}

std::string QtClipboard::Data(const std::string& format)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr)
        return {};
    // Text and HTML may come in another encoding (UTF-16 from some programs); Qt decodes them.
    if (format == lf::sys::kClipboardText)
        return data->hasText() ? ToStdString(data->text()) : std::string();
    if (format == lf::sys::kClipboardHtml)
        return data->hasHtml() ? ToStdString(data->html()) : std::string();
    if (format == lf::sys::kClipboardImage)
    {
        // The clipboard image is handed out as PNG bytes. A missing image or a failed encoding
        // gives empty bytes.
        const QImage image = qvariant_cast<QImage>(data->imageData());
        QByteArray png;
        QBuffer buffer(&png);
        if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
            return {};
        return std::string(png.constData(), static_cast<std::size_t>(png.size()));
    }
    for (const QString& name : NamesOf(format))
        if (data->hasFormat(name))
        {
            const QByteArray bytes = data->data(name);
            return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
    return {};
}

void QtClipboard::SetData(const std::string& format, const std::string& bytes)
{
    // One new content keeps the formats already there: several formats describe one content.
    auto* fresh = new QMimeData;
    // setMimeData replaces the whole content, so the old formats are copied over first. Adding
    // HTML therefore keeps the text that is already there.
    if (const QMimeData* old = QGuiApplication::clipboard()->mimeData())
        for (const QString& name : old->formats())
            fresh->setData(name, old->data(name));
    const QStringList names = NamesOf(format);
    // Old entries of the format being written are removed, including variants with parameters.
    // Writing text drops a copied "text/plain;charset=utf-8", so it cannot shadow the new text.
    for (const QString& old : fresh->formats()) // also "text/plain;charset=utf-8" and the like
        for (const QString& name : names)
            if (old == name || old.startsWith(name + ';'))
                fresh->removeFormat(old);
    if (format == lf::sys::kClipboardText)
        fresh->setText(ToQString(bytes));
    else if (format == lf::sys::kClipboardHtml)
        fresh->setHtml(ToQString(bytes));
    else if (format == lf::sys::kClipboardImage)
        fresh->setImageData(QImage::fromData(ToBytes(bytes)));
    else
        fresh->setData(names.front(), ToBytes(bytes));
    // The clipboard takes ownership of fresh.
    QGuiApplication::clipboard()->setMimeData(fresh);
}

void QtClipboard::Clear()
{
    QGuiApplication::clipboard()->clear();
}

} // namespace lf::qt
