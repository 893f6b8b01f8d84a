// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/controls/report_box.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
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
    textCursor().insertText(kept);
    ensureCursorVisible();
    if (kept.size() < text.size())
        tell_cut(kept.size(), text.size());
}

void ReportBox::tell_cut(qsizetype kept, qsizetype offered) {
    QApplication::beep();
    // After the paste (or the drop) has ended, not inside it.
    QMetaObject::invokeMethod(
        this, [this, kept, offered] { emit text_cut(kept, offered); }, Qt::QueuedConnection);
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
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    const QString kept = first_characters(event->commitString(), qMax<qsizetype>(allowed, 0));
    cut.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
    tell_cut(kept.size(), event->commitString().size());
}

Message report_cut_message(qsizetype kept, qsizetype offered) {
    const QLocale c = QLocale::c();
    return {QStringLiteral("入れようとした文字列が長すぎるため、最初の %2 文字だけを入れました。\n"
                           "入れようとしたのは %1 文字、この欄に入るのは %3 文字までです。")
                .arg(c.toString(offered), c.toString(kept), c.toString(ReportBox::max_length)),
            QStringLiteral("計測結果の記録文"), MessageIcon::warning};
}

} // namespace varnelo
