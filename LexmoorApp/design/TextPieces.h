#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

#include "design/Painting.h"
#include "design/TextStyle.h"

// Small pieces the controls and views are built from: plain labels in a tone, one-line
// figures that shrink before they elide, and catalogue symbols as widgets.
namespace lexmoor::app::design {

// A plain-text label (texts are shown as they stand) in `font` and a palette tone.
QLabel* toneLabel(const QString& text, const QFont& font, TextTone tone, QWidget* parent);

// One line of text in `font` that, when the width runs short, shrinks down to
// `minimumScale` of its size and only then elides at the end.
class FittedLabel final : public QWidget {
    Q_OBJECT

  public:
    FittedLabel(const QString& text, const QFont& font, qreal minimumScale,
                QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    // What is drawn at the current width: the font used and the text shown.
    FittedText fitted() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString text_;
    QFont font_;
    qreal minimumScale_;
};

// A catalogue symbol in a square of `side` px, filled with a fixed colour or, without one,
// the palette's foreground in a tone.
class SymbolView final : public QWidget {
    Q_OBJECT

  public:
    SymbolView(std::string_view name, qreal side, std::optional<QColor> colour,
               TextTone tone = TextTone::primary, QWidget* parent = nullptr);

    const std::string& name() const { return name_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::string name_;
    qreal side_;
    std::optional<QColor> colour_;
    TextTone tone_;
};

}  // namespace lexmoor::app::design
