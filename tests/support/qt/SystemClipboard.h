// What another program puts on the window system's clipboard, for tests that read it as the user's
// programs leave it.
#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <string>

namespace lf::test
{

// Plain text.
inline void CopyText(const std::string& text)
{
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text));
    QGuiApplication::clipboard()->setMimeData(data);
}

// HTML with a plain twin, as browsers and word processors copy it.
inline void CopyHtml(const std::string& html)
{
    auto* data = new QMimeData;
    data->setHtml(QString::fromStdString(html));
    data->setText(QStringLiteral("plain twin"));
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace lf::test
