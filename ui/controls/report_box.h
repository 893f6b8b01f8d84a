// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/message.h"

#include <QPlainTextEdit>

namespace varnelo {

// The report box: a plain text box that holds at most `max_length`
// characters, like a Windows multi-line edit control, however the text comes
// in (typed, pasted, dropped, composed by an input method or set by the
// program). A longer text is cut at the limit, so a record never carries more.
// A key typed at the limit beeps, as in Windows; a pasted, dropped or
// composed text that was cut is told in words too (text_cut).
class ReportBox final : public QPlainTextEdit {
    Q_OBJECT
  public:
    static constexpr qsizetype max_length = 65535;

    explicit ReportBox(QWidget* parent = nullptr);

    // Replaces the whole text, cut at the limit.
    void set_report(const QString& text);
    // The characters held; a line break counts as one.
    qsizetype length() const;

  signals:
    // A pasted, dropped or composed text was cut at the limit: `kept` of its
    // `offered` characters went in. Queued: the window says so once the
    // paste is over.
    void text_cut(qsizetype kept, qsizetype offered);

  protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    void tell_cut(qsizetype kept, qsizetype offered);
    // How many characters may still be inserted in place of the selection.
    qsizetype room() const;
};

// What the operator is told when a text was cut at the report box's limit.
Message report_cut_message(qsizetype kept, qsizetype offered);

} // namespace varnelo
