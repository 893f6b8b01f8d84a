// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/plot/deviation_plot_drawing.h"

#include <QImage>
#include <QWidget>
#include <optional>

class QAction;

namespace varnelo {

// The polar deviation plot of a measured form. Its context menu (also by
// the menu key) copies the picture or saves it as PNG or SVG.
class DeviationPlot final : public QWidget {
    Q_OBJECT
  public:
    explicit DeviationPlot(QWidget* parent = nullptr);

    void show_profile(const FormProfile& profile, const PlotCaptions& captions);
    void clear();
    bool has_plot() const { return scene_.has_value(); }
    const std::optional<PlotScene>& scene() const { return scene_; }

    // The picture as a copy or a file takes it: on white, `size` logical
    // pixels drawn at `pixel_ratio` device pixels each.
    QImage picture(QSizeF size, qreal pixel_ratio) const;
    QByteArray svg_document(QSizeF size) const;
    // Writes the picture as PNG or, for a name ending in .svg, as SVG.
    // Returns the reason of a failure, or nothing.
    std::optional<QString> save_picture(const QString& path) const;
    void copy_picture() const;

    QSize sizeHint() const override { return {360, 400}; }
    QSize minimumSizeHint() const override { return {220, 260}; }

  signals:
    void save_failed(const QString& path, const QString& reason);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void choose_file_and_save(const QString& filter, const QString& suffix);

    std::optional<PlotScene> scene_;
    PlotCaptions captions_;
    QAction* copy_ = nullptr;
    QAction* save_png_ = nullptr;
    QAction* save_svg_ = nullptr;
};

// The size of a copied or saved picture, in logical pixels.
inline constexpr QSizeF exported_plot_size{640, 700};

} // namespace varnelo
