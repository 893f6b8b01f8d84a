// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/plot/deviation_plot.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

namespace varnelo {

// The three actions are made once, belong to the widget and serve both the context menu and its
// shortcuts; show_profile and clear switch them on and off together.
DeviationPlot::DeviationPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DeviationPlot"));
    setAccessibleName(QStringLiteral("偏差の極座標図"));
    // Reachable by Tab, so that the menu key opens its menu.
    setFocusPolicy(Qt::StrongFocus);
    copy_ = new QAction(QStringLiteral("図をコピー(&C)"), this);
    copy_->setObjectName(QStringLiteral("copy_plot"));
    save_png_ = new QAction(QStringLiteral("PNG 画像として保存(&P)..."), this);
    save_png_->setObjectName(QStringLiteral("save_plot_png"));
    save_svg_ = new QAction(QStringLiteral("SVG 画像として保存(&S)..."), this);
    save_svg_->setObjectName(QStringLiteral("save_plot_svg"));
    connect(copy_, &QAction::triggered, this, &DeviationPlot::copy_picture);
    connect(save_png_, &QAction::triggered, this, [this] {
        choose_file_and_save(QStringLiteral("PNG 画像 (*.png)"), QStringLiteral(".png"));
    });
    connect(save_svg_, &QAction::triggered, this, [this] {
        choose_file_and_save(QStringLiteral("SVG 画像 (*.svg)"), QStringLiteral(".svg"));
    });
    // Ends construction in the cleared state, so the placeholder text shows and copying or saving
    // stays off until a profile arrives.
    clear();
}

// Only the scene and captions are kept; the layout is redone at every paint from the current size
// and font, so a resize needs nothing but update(). The description rounds the magnification to a
// whole number: 1234.6 reads "×1235".
void DeviationPlot::show_profile(const FormProfile& profile, const PlotCaptions& captions) {
    scene_ = make_plot_scene(profile);
    captions_ = captions;
    QString description =
        QStringLiteral("偏差の倍率 ×%1").arg(QString::number(scene_->magnification, 'f', 0));
    // The worst point is named only when the scene marks one and the caption has text.
    if (scene_->worst >= 0 && !captions.worst_point.isEmpty())
        description += QStringLiteral("、最大偏差: ") + captions.worst_point;
    setAccessibleDescription(description);
    for (QAction* action : {copy_, save_png_, save_svg_})
        action->setEnabled(true);
    update();
}

void DeviationPlot::clear() {
    scene_.reset();
    setAccessibleDescription(QStringLiteral("計算すると表示されます"));
    for (QAction* action : {copy_, save_png_, save_svg_})
        action->setEnabled(false);
    update();
}

// The layout is computed afresh on each paint, so there is no cached layout to go stale after a
// resize or a font change.
void DeviationPlot::paintEvent(QPaintEvent*) {
    // The painter works in logical pixels and Qt draws them at the screen's
    // device pixel ratio: lines and texts stay sharp at any scale.
    QPainter painter(this);
    const PlotColours colours = plot_colours(palette());
    if (!scene_) {
        painter.fillRect(rect(), colours.background);
        painter.setPen(colours.text);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("計算すると\n偏差の図を表示します"));
    } else {
        paint_plot(painter, lay_out_plot(*scene_, captions_, size(), font()), colours, font(),
                   size());
    }
    // The focus frame is drawn after the plot and one pixel inside the edge, so the 2-pixel pen is
    // not clipped; picture() and svg_document() never draw it.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

// A font change matters as well, because lay_out_plot measures every text in font().
void DeviationPlot::changeEvent(QEvent* event) {
    // A theme switch changes the palette: the plot follows it.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

void DeviationPlot::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addActions({copy_, save_png_, save_svg_});
    menu.exec(event->globalPos());
}

// The image holds size × ratio device pixels; for example 640×700 at ratio 2 gives 1280×1400.
// Without a scene the result is a plain white image of that size. The light colours are always
// used, whatever the screen theme.
QImage DeviationPlot::picture(QSizeF size, qreal pixel_ratio) const {
    QImage image((size * pixel_ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixel_ratio);
    image.fill(Qt::white);
    if (scene_) {
        QPainter painter(&image);
        paint_plot(painter, lay_out_plot(*scene_, captions_, size, font()), light_plot_colours(),
                   font(), size);
    }
    return image;
}

// Returns an empty array when there is no scene.
QByteArray DeviationPlot::svg_document(QSizeF size) const {
    if (!scene_)
        return {};
    return plot_svg(lay_out_plot(*scene_, captions_, size, font()), light_plot_colours(), font(),
                    size);
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failure leaves
// any existing file as it was. The .svg test ignores case, and every other name is written as PNG.
std::optional<QString> DeviationPlot::save_picture(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    if (svg) {
        file.write(svg_document(exported_plot_size));
    } else {
        // Twice the logical size: sharp when a document scales it.
        const qreal ratio = std::max<qreal>(2, devicePixelRatioF());
        if (!picture(exported_plot_size, ratio).save(&file, "PNG"))
            return QStringLiteral("PNG 画像を作成できませんでした。");
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

// The clipboard takes ownership of the QMimeData. Both a bitmap and the SVG text are offered, so
// the receiving program can pick either one.
void DeviationPlot::copy_picture() const {
    auto* data = new QMimeData;
    const qreal ratio = std::max<qreal>(2, devicePixelRatioF());
    data->setImageData(picture(exported_plot_size, ratio));
    data->setData(QStringLiteral("image/svg+xml"), svg_document(exported_plot_size));
    QApplication::clipboard()->setMimeData(data);
}

// The dialog starts in the user's pictures folder. The suffix is added only when it is missing,
// and the test ignores case, so "plot.PNG" is kept as typed. A failure is reported through
// save_failed.
void DeviationPlot::choose_file_and_save(const QString& filter, const QString& suffix) {
    const QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) +
                          QStringLiteral("/varnelo") + suffix;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("図の保存"), start, filter);
    if (path.isEmpty())
        return;
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    if (const auto failure = save_picture(path))
        emit save_failed(path, *failure);
}

} // namespace varnelo
