// The named objects under a window by name, gathered in one walk: the main window's controls found by
// the names a toolbar state gives them.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <string>
#include <vector>

// The named objects under a window, gathered in one walk in the order findChild meets them (a parent's
// children first, then each child's own tree in turn), so that a lookup by name and kind gives what
// findChild gives without walking the whole window again for every name.
class CNamedChildren
{
public:
    explicit CNamedChildren(const QObject& root) { Gather(root); }

    template <class T> T* Find(const std::string& name) const
    {
        const auto found = m_byName.constFind(QString::fromStdString(name));
        if (found == m_byName.constEnd())
            return nullptr;
        for (const QPointer<QObject>& object : *found)
            if (T* match = qobject_cast<T*>(object.data()))
                return match;
        return nullptr;
    }

private:
    void Gather(const QObject& parent)
    {
        const QObjectList& children = parent.children();
        for (QObject* child : children)
            if (!child->objectName().isEmpty())
                m_byName[child->objectName()].emplace_back(child);
        for (QObject* child : children)
            Gather(*child);
    }

    // Guarded: a handler run by a change could remove an object.
    QHash<QString, std::vector<QPointer<QObject>>> m_byName;
};
