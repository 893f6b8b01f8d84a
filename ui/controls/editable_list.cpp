// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/controls/editable_list.h"

#include "ui/controls/input_box.h"
#include "ui/controls/input_limits.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace varnelo {

// Screen readers get the drop-down lists of this window by their accessible
// names ("小数桁数"), with the entry shown as the value. Qt names a list by
// its value on Linux and leaves the name to a label beside it, which the
// lists here do not all have.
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

// Installed once; affects EditableList only.
void install_list_accessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(list_accessible);
        return true;
    }();
    (void)installed;
}

} // namespace

EditableList::EditableList(QWidget* parent) : QComboBox(parent) {
    install_list_accessibility();
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert); // typed texts never join the list
    // An editable QComboBox treats a typed text that matches an entry as a
    // pick (by completion, or when typing ends with Enter or by leaving the
    // box) and reports it as activated. Only a pick from the list may run the
    // calculation, so both paths are cut.
    setCompleter(nullptr);
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    // As much as a settings line holds, like the input boxes.
    lineEdit()->setMaxLength(input_box_limit);
    // A wheel turn over the list must not give it the focus (and with it the
    // right to change the list).
    setFocusPolicy(Qt::StrongFocus);
    connect(lineEdit(), &QLineEdit::textEdited, this, &EditableList::follow_text);
}

void EditableList::set_text(const QString& text) {
    setEditText(text);
    follow_text();
    lineEdit()->setCursorPosition(0);
}

void EditableList::follow_text() {
    const QString text = currentText();
    const int entry = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry == currentIndex())
        return;
    if (entry >= 0) {
        setCurrentIndex(entry); // the text is the entry's: it stays as it is
        return;
    }
    // Leaving no entry current empties the text; put it back where it was.
    const int cursor = lineEdit()->cursorPosition();
    setCurrentIndex(-1);
    setEditText(text);
    lineEdit()->setCursorPosition(cursor);
}

void EditableList::wheelEvent(QWheelEvent* event) {
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

void EditableList::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (focus_leaves_for_good(event->reason()))
        lineEdit()->setCursorPosition(0);
}

} // namespace varnelo
