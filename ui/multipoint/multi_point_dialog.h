// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/common/enter_key.h"
#include "ui/multipoint/multi_point_fit.h"
#include "ui/multipoint/point_table.h"

#include <QDialog>
#include <functional>
#include <optional>

class QFormLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace varnelo {

class DeviationPlot;
class MessagePresenter;
class PointTable;

// 「多点測定」: more than three points typed or pasted into a table, the
// best-fit circle and both roundness figures with the window's decimal
// places, the form as a polar deviation plot, and a record of it all.
// One dialog lives as long as the window, so its list stays between
// openings.
class MultiPointDialog final : public QDialog {
    Q_OBJECT
  public:
    // `save_record` puts a report at the top of the record file the way the
    // window's own save does.
    using SaveRecord = std::function<void(const QString& report)>;

    MultiPointDialog(MessagePresenter& messages, SaveRecord save_record, QWidget* parent);
    ~MultiPointDialog() override;

    // Shows the dialog for the window's current texts. The first opening
    // starts the list with the window's three points. With `limits`, each
    // calculation also judges the least-squares diameter and the mating size.
    void open_for(const MeasurementInput& window,
                  const std::optional<ToleranceLimits>& limits = {});

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    void calculate();
    void save();
    void forget_results();
    void show_results(const FitDisplay& display);
    // Whether a list pasted into a table of points replaces or extends it.
    PasteChoice ask_about_paste(int in_table, int pasted);
    QLabel* add_result_row(QFormLayout* form, const QString& caption);
    QFormLayout* build_references();
    void show_verdict(QLabel* label, const VerdictDisplay& verdict);
    void show_tolerance_rows(bool shown);

    MessagePresenter& messages_;
    SaveRecord save_record_;
    MeasurementInput window_;
    std::optional<ToleranceLimits> limits_;
    bool list_started_ = false;
    QString report_;
    EnterKey enter_;

    QLabel* settings_ = nullptr;
    PointTable* table_ = nullptr;
    QPushButton* remove_rows_ = nullptr;
    QPushButton* clear_rows_ = nullptr;
    QPushButton* calculate_ = nullptr;
    QLabel *count_ = nullptr, *centre_x_ = nullptr, *centre_y_ = nullptr, *diameter_ = nullptr,
           *roundness_fit_ = nullptr, *roundness_zone_ = nullptr, *arc_ = nullptr;
    QLabel *inscribed_ = nullptr, *circumscribed_ = nullptr, *roundness_inscribed_ = nullptr,
           *roundness_circumscribed_ = nullptr, *uncertainty_ = nullptr,
           *expanded_uncertainty_ = nullptr;
    // Shown only while there are limits.
    QLabel *tolerance_ = nullptr, *verdict_ = nullptr, *mating_verdict_ = nullptr;
    QLabel* mating_caption_ = nullptr;
    QFormLayout* references_ = nullptr;
    QLabel* warning_ = nullptr;
    DeviationPlot* plot_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace varnelo
