/*
 * Builds one action per row of KindMenuRows, using the row's caption, an object name taken through
 * the member pointer, and the row's visibility.
 */
#include "editing/KindMenu.h"

#include <QMenu>

QMenu* MakeKindMenu(QWidget* owner, const char* menuName, const char* lf::commands::SKindMenuRow::*itemName,
                    std::function<void(EQuestionType)> handler)
{
    auto* menu = new QMenu(owner);
    menu->setObjectName(QString::fromLatin1(menuName));
    for (const lf::commands::SKindMenuRow& row : lf::commands::KindMenuRows())
    {
        QAction* item = menu->addAction(QString::fromUtf8(row.caption));
        item->setObjectName(QString::fromLatin1(row.*itemName));
        item->setVisible(!row.hidden);
        const EQuestionType kind = row.kind;
        // The kind is copied into each lambda, so every item runs the handler with its own kind.
        // The connection lives only as long as owner.
        QObject::connect(item, &QAction::triggered, owner, [handler, kind] { handler(kind); });
    }
    return menu;
}
