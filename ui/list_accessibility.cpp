// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/list_accessibility.h"

#include "ui/editable_list.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace varnelo {

namespace {

// As Qt's own interface for a drop-down list: the list of entries and the
// edit field as children, opened by its action; only the name differs.
class ListAccessible final : public QAccessibleWidget {
  public:
    explicit ListAccessible(EditableList* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return list()->currentText();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(list()->view());
        if (index == 1)
            return QAccessible::queryAccessibleInterface(list()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child->object() == list()->view())
            return 0;
        if (child->object() == list()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QLineEdit* edit = list()->lineEdit();
        if (QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y))
            return child(1);
        return nullptr;
    }
    // The list is the focus proxy of its edit field, which is where the
    // caret is.
    QAccessibleInterface* focusChild() const override { return child(1); }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = list()->view()->isVisible();
        s.editable = true;
        return s;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    EditableList* list() const { return static_cast<EditableList*>(object()); }
};

QAccessibleInterface* list_accessible(const QString&, QObject* object) {
    // Only the class itself: its base classes are asked with their own names.
    if (object && object->metaObject() == &EditableList::staticMetaObject && object->isWidgetType())
        return new ListAccessible(static_cast<EditableList*>(object));
    return nullptr;
}

} // namespace

void install_list_accessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(list_accessible);
        return true;
    }();
    (void)installed;
}

} // namespace varnelo
