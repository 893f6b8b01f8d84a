// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The window's way into the multi-point dialog: an action with its own
// shortcut, shown in the context menu of each point box. The window itself
// gains no control.
#include "ui/window/main_window.h"

#include "ui/controls/input_box.h"
#include "ui/multipoint/multi_point_dialog.h"
#include "ui/saving/save_runner.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace varnelo {

void Form1::add_multi_point() {
    multi_point_action_ = new QAction(QStringLiteral("多点測定(&M)..."), this);
    multi_point_action_->setObjectName(QStringLiteral("multi_point"));
    multi_point_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    multi_point_action_->setShortcutContext(Qt::WindowShortcut);
    addAction(multi_point_action_);
    for (size_t i = 0; i < 6; ++i)
        Text1[i]->add_menu_action(multi_point_action_);
    connect(multi_point_action_, &QAction::triggered, this, &Form1::open_multi_point);
}

void Form1::open_multi_point() {
    // A shortcut reaches its action even while a save runs and the window
    // takes no input.
    if (saves_.busy())
        return;
    if (!multi_point_)
        multi_point_ = new MultiPointDialog(
            messages_, [this](const QString& report) { save_record(report); }, this);
    multi_point_->open_for(read_inputs(), tolerance_);
}

} // namespace varnelo
