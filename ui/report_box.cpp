// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/report_box.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace varnelo {

namespace {

// The first `count` characters, one less when that would split a surrogate
// pair.
QString first_characters(const QString& text, qsizetype count) {
    if (text.size() <= count)
        return text;
    if (count > 0 && text.at(count - 1).isHighSurrogate())
        --count;
    return text.first(qMax<qsizetype>(count, 0));
}

} // namespace

ReportBox::ReportBox(QWidget* parent) : QPlainTextEdit(parent) {}

void ReportBox::set_report(const QString& text) {
    // A CR LF line end is one character in the box.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(first_characters(lines, max_length));
}

qsizetype ReportBox::length() const {
    return document()->characterCount() - 1; // without the final paragraph end
}

qsizetype ReportBox::room() const {
    return max_length - (length() - textCursor().selectedText().size());
}

bool ReportBox::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void ReportBox::insertFromMimeData(const QMimeData* source) {
    // Cut before inserting: a paste of millions of characters would take
    // minutes to lay out only to be thrown away.
    const QString text = source->text();
    const QString kept = first_characters(text, room());
    if (kept.size() < text.size())
        QApplication::beep();
    textCursor().insertText(kept);
    ensureCursorVisible();
}

void ReportBox::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool types =
        !text.isEmpty() &&
        (text.at(0).isPrint() || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (types && text.size() > room()) {
        QApplication::beep();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ReportBox::inputMethodEvent(QInputMethodEvent* event) {
    const qsizetype allowed = room() + event->replacementLength();
    if (event->commitString().size() <= allowed) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QApplication::beep();
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(first_characters(event->commitString(), allowed), event->replacementStart(),
                        event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
}

} // namespace varnelo
