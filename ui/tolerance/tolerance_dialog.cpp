// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/tolerance/tolerance_dialog.h"

#include "core/tolerance/exact_length.h"
#include "core/tolerance/tolerance_report.h"
#include "ui/common/message_presenter.h"
#include "ui/controls/input_limits.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <variant>

namespace varnelo {

namespace {

// Used both as the window title and as the title of refusal messages in apply, so the two read the
// same.
const QString dialog_title = QStringLiteral("公差の設定");

// Caps the text at input_box_limit characters and gives the box a spoken name, since its visible
// caption is a separate label.
QLineEdit* input(const QString& name, const QString& spoken, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(input_box_limit);
    box->setAccessibleName(spoken);
    return box;
}

} // namespace

// messages_ holds a reference, so the presenter must outlive the dialog; build runs once, and
// set_current is to be called before each showing.
ToleranceDialog::ToleranceDialog(MessagePresenter& messages, QWidget* parent)
    : EnterDialog(parent), messages_(messages) {
    setObjectName(QStringLiteral("ToleranceDialog"));
    setWindowTitle(dialog_title);
    build();
}

void ToleranceDialog::build() {
    auto* layout = new QVBoxLayout(this);
    auto* explanation =
        new QLabel(QStringLiteral("計算結果の直径 D を判定する呼び寸法と公差を入力してください。"
                                  "公差は「+0.021/0」「-0.009/-0.025」「±0.01」のように"
                                  "上の許容差/下の許容差 (mm) で、または「H7」「g6」「js6」のように"
                                  "公差クラスで入力します。"),
                   this);
    // Plain text, so the examples are never taken for rich text.
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    auto* form = new QFormLayout;
    nominal_ = input(QStringLiteral("nominal"), QStringLiteral("呼び寸法 (mm)"), this);
    tolerance_ = input(QStringLiteral("tolerance"), QStringLiteral("公差"), this);
    tolerance_->setPlaceholderText(QStringLiteral("H7、+0.021/0 など"));
    limits_ = new QLabel(this);
    limits_->setObjectName(QStringLiteral("limits"));
    limits_->setTextFormat(Qt::PlainText);
    limits_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    limits_->setAccessibleName(QStringLiteral("許容範囲"));
    // The & in each caption marks its Alt key, and setBuddy sends that key to the field beside it.
    const struct {
        const char16_t* caption;
        QWidget* field;
    } rows[] = {
        {u"呼び寸法 (mm)(&N)", nominal_},
        {u"公差(&T)", tolerance_},
        {u"許容範囲", limits_},
    };
    for (const auto& row : rows) {
        auto* caption = new QLabel(QString::fromUtf16(row.caption), this);
        caption->setBuddy(row.field);
        form->addRow(caption, row.field);
    }
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    clear_ = new QPushButton(QStringLiteral("公差を解除(&R)"), this);
    clear_->setObjectName(QStringLiteral("clear"));
    buttons->addWidget(clear_);
    buttons->addStretch();
    apply_ = new QPushButton(QStringLiteral("設定"), this);
    apply_->setObjectName(QStringLiteral("apply"));
    cancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    buttons->addWidget(apply_);
    buttons->addWidget(cancel_);
    // Enter is handled by the dialog itself, on the key's release.
    for (QPushButton* button : {clear_, apply_, cancel_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    layout->addLayout(buttons);
    // Tab goes through the boxes, then 設定 and キャンセル, and reaches 公差を解除 last even though it stands
    // first in the row.
    setTabOrder(nominal_, tolerance_);
    setTabOrder(tolerance_, apply_);
    setTabOrder(apply_, cancel_);
    setTabOrder(cancel_, clear_);
    follow_enter_on_controls();
    // The width is counted in average characters of the dialog's font, 56 of them, so it grows
    // with the font.
    setMinimumWidth(fontMetrics().averageCharWidth() * 56);

    // Both boxes refresh the limits on every edit, including the setText calls in set_current.
    connect(nominal_, &QLineEdit::textChanged, this, &ToleranceDialog::show_limits);
    connect(tolerance_, &QLineEdit::textChanged, this, &ToleranceDialog::show_limits);
    connect(apply_, &QPushButton::clicked, this, &ToleranceDialog::apply);
    connect(clear_, &QPushButton::clicked, this, &ToleranceDialog::clear);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Resets chosen_ so that a dialog shown again does not report an earlier choice; show_limits runs
// explicitly so the label matches the boxes.
void ToleranceDialog::set_current(const std::optional<ToleranceLimits>& current) {
    nominal_->setText(current ? millimetre_text(current->nominal) : QString());
    tolerance_->setText(current ? tolerance_text(*current) : QString());
    // With no tolerance set there is nothing to clear, so the button is hidden.
    clear_->setVisible(current.has_value());
    chosen_.reset();
    forget_enter();
    show_limits();
    nominal_->setFocus();
    nominal_->selectAll();
}

void ToleranceDialog::show_limits() {
    // The limits the boxes give now; nothing while they give none (the
    // reason is told on "設定", not while the operator is still typing).
    const auto read = read_tolerance(nominal_->text(), tolerance_->text());
    QString text;
    // Only a successful read fills the label; a refusal leaves it empty.
    if (const auto* limits = std::get_if<ToleranceLimits>(&read)) {
        // Both limits are written with the same count of decimal places, so the lower and upper
        // values line up.
        const int places = tolerance_places(*limits, u"");
        text = fixed_length_text(limits->lower(), places) + QStringLiteral(" ～ ") +
               fixed_length_text(limits->upper(), places);
    }
    limits_->setText(text);
    limits_->setAccessibleDescription(text);
}

// On a refusal the dialog stays open; on success chosen_ holds the limits and accept closes the
// dialog.
void ToleranceDialog::apply() {
    auto read = read_tolerance(nominal_->text(), tolerance_->text());
    if (auto* refusal = std::get_if<ToleranceRefusal>(&read)) {
        messages_.show_message({refusal->reason, dialog_title, MessageIcon::warning});
        // Back to the box the reason names: the nominal size when it is
        // refused with any tolerance, else the tolerance.
        const bool nominal_refused =
            std::holds_alternative<ToleranceRefusal>(read_tolerance(nominal_->text(), u"0/0"));
        QLineEdit* mend = nominal_refused ? nominal_ : tolerance_;
        mend->setFocus();
        mend->selectAll();
        return;
    }
    // std::get cannot throw here, since the refusal case has already returned.
    chosen_ = std::get<ToleranceLimits>(std::move(read));
    accept();
}

// Accepting with chosen_ empty is how the caller tells 解除 from 設定; キャンセル rejects instead.
void ToleranceDialog::clear() {
    chosen_.reset();
    accept();
}

// Goes through click, so Enter reaches apply by the same clicked signal as a mouse press.
void ToleranceDialog::enter_released() {
    apply_->click();
}

} // namespace varnelo
