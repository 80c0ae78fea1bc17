#pragma once

#include <QFrame>

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

#include "design/Glass.h"
#include "model/PermissionState.h"

class QLabel;

namespace lexmoor::app::design {

class FittedLabel;

// The card chrome: the content padded 20 px on a glass surface of radius 14.
class CardFrame final : public GlassSurface {
    Q_OBJECT

  public:
    explicit CardFrame(QWidget* content, QWidget* parent = nullptr);
};

// Wraps `content` in the card chrome.
CardFrame* cardStyle(QWidget* content, QWidget* parent = nullptr);

// A headline figure on the card chrome: an optional symbol in `tint` and the upper-cased
// caption title, the value (28 px semibold, shrinking to 60 % before it elides) and an
// optional caption note. `tint` colours only the symbol.
class StatCard final : public GlassSurface {
    Q_OBJECT

  public:
    StatCard(const QString& title, const QString& value, std::optional<QString> subtitle,
             std::optional<std::string> symbol, const QColor& tint, QWidget* parent = nullptr);

    FittedLabel& value() { return *value_; }

  private:
    FittedLabel* value_;
};

// A smaller figure on a faint tile (primary at 4 %, radius 10, 12 px inset): an optional
// symbol and the caption title as given, the value in title 3 medium, shrinking to 60 %.
class MetricTile final : public QWidget {
    Q_OBJECT

  public:
    MetricTile(const QString& title, const QString& value, std::optional<std::string> symbol,
               QWidget* parent = nullptr);

    FittedLabel& value() { return *value_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    FittedLabel* value_;
};

// Shown where a list or chart has nothing: a 34 px secondary symbol, the headline title and
// the secondary callout message, centred and wrapped within 420 px; fills what it is given.
class EmptyStateView final : public QWidget {
    Q_OBJECT

  public:
    EmptyStateView(const QString& title, const QString& message, std::string_view symbol,
                   QWidget* parent = nullptr);

    QLabel& message() { return *message_; }

  private:
    QLabel* message_;
};

// A capsule naming a permission's state in its colour, on that colour at 15 %: green when
// granted, orange when not, the secondary colour otherwise.
class PermissionBadge final : public QWidget {
    Q_OBJECT

  public:
    explicit PermissionBadge(PermissionState state, QWidget* parent = nullptr);

    PermissionState state() const { return state_; }
    void setState(PermissionState state);
    QString text() const;
    // The badge's colour: fixed for granted and denied, the palette's secondary otherwise.
    QColor colour() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    PermissionState state_;
};

// A hairline between the rows of a list (or, vertical, between columns): the palette's primary
// colour at `opacity`, taken when it paints, so it follows a switch between light and dark.
QFrame* hairline(QWidget* parent, double opacity = 0.1,
                 Qt::Orientation orientation = Qt::Horizontal);

}  // namespace lexmoor::app::design
