// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/multipoint/multi_point_dialog.h"

#include "ui/common/message_presenter.h"
#include "ui/multipoint/point_table.h"
#include "ui/plot/deviation_plot.h"
#include "ui/saving/storage_messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnelo {

namespace {

QPushButton* make_button(const QString& caption, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // No button is the dialog's default: an Enter that finishes a cell or
    // lands on the table presses nothing (deleting rows, say). Enter on a
    // button with the focus presses it, as in the window (eventFilter).
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

// `save_record` is moved in and kept for every later save. build must run before forget_results,
// which touches every result label, the plot and the save button.
MultiPointDialog::MultiPointDialog(MessagePresenter& messages, SaveRecord save_record,
                                   QWidget* parent)
    : QDialog(parent), messages_(messages), save_record_(std::move(save_record)) {
    setObjectName(QStringLiteral("MultiPointDialog"));
    setWindowTitle(QStringLiteral("多点測定"));
    setAccessibleName(QStringLiteral("多点測定"));
    // The window's texts it was opened for stay the ones it goes by.
    setWindowModality(Qt::WindowModal);
    build();
    // The dialog's empty state: no figures, the warning hidden, save disabled and the tolerance
    // rows hidden, since limits_ is still empty.
    forget_results();
    // At least 820 by 560, or larger if the layout asks for more.
    resize(sizeHint().expandedTo(QSize(820, 560)));
}

MultiPointDialog::~MultiPointDialog() {
    // A cell still being edited hands its text over as the dialog goes; no
    // part of it that is already gone may hear of it.
    table_->disconnect(this);
    plot_->disconnect(this);
}

void MultiPointDialog::build() {
    // Shows the window's mode, tip diameter, decimal places and any tolerance, as open_for sets
    // them.
    settings_ = new QLabel(this);
    settings_->setObjectName(QStringLiteral("window_settings"));
    settings_->setWordWrap(true);
    settings_->setAccessibleName(QStringLiteral("本体ウィンドウの設定"));

    // Every widget is made with the dialog as parent, so Qt deletes them with it; the members are
    // only observers.
    table_ = new PointTable(this);
    remove_rows_ =
        make_button(QStringLiteral("選択した行を削除"), QStringLiteral("remove_rows"), this);
    clear_rows_ =
        make_button(QStringLiteral("すべての行を消去"), QStringLiteral("clear_rows"), this);
    calculate_ = make_button(QStringLiteral("計算実行"), QStringLiteral("calculate"), this);
    auto* row_buttons = new QHBoxLayout;
    row_buttons->addWidget(remove_rows_);
    row_buttons->addWidget(clear_rows_);

    // Each add_result_row call returns the value label; its caption is a separate label in the
    // same form row.
    auto* results = new QFormLayout;
    count_ = add_result_row(results, QStringLiteral("点数"));
    centre_x_ = add_result_row(results, QStringLiteral("中心 X"));
    centre_y_ = add_result_row(results, QStringLiteral("中心 Y"));
    diameter_ = add_result_row(results, QStringLiteral("直径"));
    roundness_fit_ = add_result_row(results, QStringLiteral("真円度 (最小二乗円)"));
    roundness_zone_ = add_result_row(results, QStringLiteral("真円度 (最小領域円)"));
    arc_ = add_result_row(results, QStringLiteral("測定範囲 (円弧)"));
    warning_ = new QLabel(this);
    warning_->setObjectName(QStringLiteral("warning"));
    warning_->setWordWrap(true);
    warning_->setAccessibleName(QStringLiteral("注意"));
    warning_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    plot_ = new DeviationPlot(this);
    save_ = make_button(QStringLiteral("保存"), QStringLiteral("save"), this);
    save_->setAccessibleName(QStringLiteral("保存 (記録ファイルの先頭に追加)"));
    close_ = make_button(QStringLiteral("閉じる"), QStringLiteral("close"), this);

    auto* left = new QVBoxLayout;
    left->addWidget(settings_);
    left->addWidget(table_, 1);
    left->addLayout(row_buttons);
    left->addWidget(calculate_);
    left->addLayout(results);
    left->addWidget(warning_);
    auto* right = new QVBoxLayout;
    right->addWidget(plot_, 1);
    right->addLayout(build_references());
    auto* columns = new QHBoxLayout;
    // The left column takes two parts of the spare width to the plot column's three.
    columns->addLayout(left, 2);
    columns->addLayout(right, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(save_);
    bottom->addWidget(close_);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(columns, 1);
    whole->addLayout(bottom);

    // Focus goes from the table through the row buttons, calculate and the plot to save and close.
    setTabOrder(table_, remove_rows_);
    setTabOrder(remove_rows_, clear_rows_);
    setTabOrder(clear_rows_, calculate_);
    setTabOrder(calculate_, plot_);
    setTabOrder(plot_, save_);
    setTabOrder(save_, close_);

    // findChildren searches recursively, so this reaches every QPushButton under the dialog at
    // this point, including any inside the table or plot.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->installEventFilter(this);

    connect(remove_rows_, &QPushButton::clicked, table_, &PointTable::remove_selected_rows);
    // Clearing hands the table an empty list rather than removing rows one by one.
    connect(clear_rows_, &QPushButton::clicked, this, [this] { table_->set_rows({}); });
    connect(calculate_, &QPushButton::clicked, this, &MultiPointDialog::calculate);
    connect(save_, &QPushButton::clicked, this, &MultiPointDialog::save);
    // reject only hides the dialog; the object and its list stay for the next open_for.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // Results of other points must not stay beside the edited list, nor be
    // saved as if they were its own.
    connect(table_, &PointTable::rows_changed, this, &MultiPointDialog::forget_results);
    // The table's message about the skipped lines gets a closing sentence saying those rows were
    // not pasted.
    connect(table_, &PointTable::paste_skipped, this, [this](const QString& message) {
        messages_.show_message({message + QStringLiteral("\n\nこれらの行は貼り付けていません。"),
                                QStringLiteral("貼り付け"), MessageIcon::warning});
    });
    // A callback, not a signal, because the table needs the answer back before it changes its
    // rows.
    table_->set_paste_question(
        [this](int in_table, int pasted) { return ask_about_paste(in_table, pasted); });
    connect(table_, &PointTable::paste_noted, this, [this](const QString& note) {
        messages_.show_message({note, QStringLiteral("貼り付け"), MessageIcon::none});
    });
    // A failed plot save is worded as a file error, with the path and the reason from the plot.
    connect(plot_, &DeviationPlot::save_failed, this,
            [this](const QString& path, const QString& reason) {
                messages_.show_message(file_error_message(FileTask::save_plot, path, reason));
            });
}

// For example 3 rows in the table and 12 pasted asks whether the 12 replace the 3 or follow them.
// Escape presses cancel; any outcome other than the two accept buttons counts as cancel.
PasteChoice MultiPointDialog::ask_about_paste(int in_table, int pasted) {
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("貼り付け"),
        QStringLiteral("表にはすでに %1 点あります。貼り付ける %2 点で表を置き換えますか、"
                       "それとも表の最後に追加しますか。")
            .arg(in_table)
            .arg(pasted),
        QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("paste_question"));
    // Both choices share AcceptRole, so the answer is told apart by which button pointer was
    // clicked, not by role.
    QPushButton* replace = box.addButton(QStringLiteral("置き換える(&R)"), QMessageBox::AcceptRole);
    replace->setObjectName(QStringLiteral("paste_replace"));
    QPushButton* append = box.addButton(QStringLiteral("最後に追加(&A)"), QMessageBox::AcceptRole);
    append->setObjectName(QStringLiteral("paste_append"));
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("paste_cancel"));
    // Enter answers with replace.
    box.setDefaultButton(replace);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == replace)
        return PasteChoice::replace;
    if (box.clickedButton() == append)
        return PasteChoice::append;
    return PasteChoice::cancel;
}

// Beneath the plot: the mating circles, the roundness about them, the
// uncertainty and, with limits, the verdicts.
QFormLayout* MultiPointDialog::build_references() {
    // Kept as a member because show_tolerance_rows hides and shows rows of this form later.
    references_ = new QFormLayout;
    inscribed_ = add_result_row(references_, QStringLiteral("最大内接円"));
    circumscribed_ = add_result_row(references_, QStringLiteral("最小外接円"));
    roundness_inscribed_ = add_result_row(references_, QStringLiteral("真円度 (最大内接円)"));
    roundness_circumscribed_ = add_result_row(references_, QStringLiteral("真円度 (最小外接円)"));
    uncertainty_ = add_result_row(references_, QStringLiteral("標準不確かさ (k=1)"));
    expanded_uncertainty_ = add_result_row(references_, QStringLiteral("拡張不確かさ (k=2)"));
    tolerance_ = add_result_row(references_, QStringLiteral("公差"));
    verdict_ = add_result_row(references_, QStringLiteral("判定 (最小二乗円)"));
    mating_verdict_ = add_result_row(references_, QStringLiteral("判定 (はめあい寸法)"));
    // The caption label add_result_row made for the mating verdict, fetched back from the form so
    // show_results can rename it after the chosen mating circle.
    mating_caption_ = qobject_cast<QLabel*>(references_->labelForField(mating_verdict_));
    for (QLabel* verdict : {verdict_, mating_verdict_}) {
        // Object names are picked by comparing the pointer against verdict_.
        verdict->setObjectName(verdict == verdict_ ? QStringLiteral("verdict")
                                                   : QStringLiteral("mating_verdict"));
        verdict->setWordWrap(true);
        // Its colour fills the label behind the word, which says it too.
        verdict->setAutoFillBackground(true);
        verdict->setMargin(2);
    }
    return references_;
}

// The word and the figures in the text; the colour, a pair of background
// and text that reads alike in a light and a dark theme, only repeats it.
void MultiPointDialog::show_verdict(QLabel* label, const VerdictDisplay& verdict) {
    // With no verdict the dialog's own palette is set, which removes the colour of any earlier
    // verdict; forget_results relies on this by passing an empty display.
    label->setText(verdict.text);
    QPalette palette = this->palette();
    if (verdict.verdict) {
        // `within` gets one background and `above` and `below` share the other; the text is white
        // on both.
        const bool within = *verdict.verdict == Verdict::within;
        palette.setColor(QPalette::Window,
                         within ? QColor(0x1b, 0x5e, 0x20) : QColor(0xb7, 0x1c, 0x1c));
        palette.setColor(QPalette::WindowText, Qt::white);
    }
    label->setPalette(palette);
    // The description repeats the text so a screen reader gets the verdict without relying on the
    // colour.
    label->setAccessibleDescription(verdict.text);
}

void MultiPointDialog::show_tolerance_rows(bool shown) {
    // setRowVisible hides the caption and the value of each row together, not only the value.
    for (QLabel* value : {tolerance_, verdict_, mating_verdict_})
        references_->setRowVisible(value, shown);
}

// Returns the value label; the caption is made its buddy, and the value is selectable with the
// mouse so figures can be copied.
QLabel* MultiPointDialog::add_result_row(QFormLayout* form, const QString& caption) {
    auto* value = new QLabel(this);
    value->setAccessibleName(caption);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* label = new QLabel(caption, this);
    label->setBuddy(value);
    form->addRow(label, value);
    return value;
}

bool MultiPointDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter presses the focused button as Space does, once however long it
    // is held.
    if (enter_.follow(watched, event) == EnterKey::Step::on_button)
        return true;
    return QDialog::eventFilter(watched, event);
}

void MultiPointDialog::open_for(const MeasurementInput& window,
                                const std::optional<ToleranceLimits>& limits) {
    // Stored before forget_results, which reads limits_ to show or hide the tolerance rows, and
    // before any calculate, which uses both.
    window_ = window;
    limits_ = limits;
    QString settings = QStringLiteral("測定モード: %1　接触子直径: %2　小数桁数: %3")
                           .arg(window.mode, window.tip_diameter, window.decimal_places);
    if (limits)
        settings += QStringLiteral("　公差: ") + tolerance_display(*limits);
    settings_->setText(settings);
    // Only the first opening seeds the table with the window's three points; later openings keep
    // whatever list was left in it.
    if (!list_started_) {
        list_started_ = true;
        table_->set_rows(window_point_rows(window));
    }
    // Mode, tip or places may have changed in the window since.
    forget_results();
    table_->setFocus();
    table_->setCurrentCell(0, 0);
    // show, not exec: open_for returns at once; the window modality set in the constructor blocks
    // the window meanwhile. raise and activateWindow bring an already open dialog to the front.
    show();
    raise();
    activateWindow();
}

void MultiPointDialog::calculate() {
    // fit_rows does the reading and the arithmetic. On a refusal the earlier results are cleared
    // before the message, so no figures stay beside a list that cannot be calculated.
    const FitDisplay display = fit_rows(table_->rows(), window_, limits_);
    if (display.refusal) {
        forget_results();
        messages_.show_message(*display.refusal);
        return;
    }
    show_results(display);
}

void MultiPointDialog::show_results(const FitDisplay& display) {
    count_->setText(display.point_count);
    centre_x_->setText(display.centre_x);
    centre_y_->setText(display.centre_y);
    diameter_->setText(display.diameter);
    roundness_fit_->setText(display.roundness_fit);
    roundness_zone_->setText(display.roundness_zone);
    arc_->setText(display.arc);
    inscribed_->setText(display.inscribed);
    circumscribed_->setText(display.circumscribed);
    roundness_inscribed_->setText(display.roundness_inscribed);
    roundness_circumscribed_->setText(display.roundness_circumscribed);
    uncertainty_->setText(display.uncertainty);
    expanded_uncertainty_->setText(display.expanded_uncertainty);
    tolerance_->setText(display.tolerance);
    show_verdict(verdict_, display.verdict);
    show_verdict(mating_verdict_, display.mating_verdict);
    // The caption is empty without limits; the row is hidden then, so its old text does no harm.
    if (!display.mating_caption.isEmpty()) {
        mating_caption_->setText(display.mating_caption);
        mating_verdict_->setAccessibleName(display.mating_caption);
    }
    warning_->setText(display.warning);
    warning_->setVisible(!display.warning.isEmpty());
    // The plot gets the profile together with the worst point and the minimum zone roundness as
    // its annotation.
    plot_->show_profile(display.profile, {display.worst_point, display.roundness_zone});
    // Kept so save writes exactly the report of the figures on show; save is enabled only here.
    report_ = display.report;
    save_->setEnabled(true);
}

// Runs at construction, on each change to the rows, on each opening and on a refused calculation.
void MultiPointDialog::forget_results() {
    for (QLabel* value :
         {count_, centre_x_, centre_y_, diameter_, roundness_fit_, roundness_zone_, arc_,
          inscribed_, circumscribed_, roundness_inscribed_, roundness_circumscribed_, uncertainty_,
          expanded_uncertainty_, tolerance_})
        value->clear();
    show_verdict(verdict_, {});
    show_verdict(mating_verdict_, {});
    show_tolerance_rows(limits_.has_value());
    warning_->clear();
    warning_->hide();
    plot_->clear();
    report_.clear();
    save_->setEnabled(false);
}

void MultiPointDialog::save() {
    // Save is disabled while there is no report; the check also keeps an empty report out of the
    // record file.
    if (report_.isEmpty())
        return;
    save_record_(report_);
}

} // namespace varnelo
