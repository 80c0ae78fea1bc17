#pragma once

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "model/SprintSnapshot.h"
#include "tracking/TrackingSnapshot.h"

class QLabel;

namespace lexmoor::app {

class AppState;
class FlameMarkView;
namespace design {
class BrandButton;
}

// The heads-up card: the live flame, what the session or sprint is doing, the sprint's bar,
// and two compact buttons (pause or resume and stop; during a sprint finish and cancel) that
// act through LiveActions. 320 × 90 with the card centred in it, on a translucent rounded
// surface with its own shadow, or opaque without a compositor. Its texts follow the models'
// signals; the project's title is read only when the data or the settings change. A press on
// the background drags the window. Main thread only.
class HUDView final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 90;
    static constexpr int kCornerRadius = 16;

    explicit HUDView(AppState& state, QWidget* parent = nullptr);

    // "Sprint" during a sprint, else the session's state: "Ready", "Writing", "Paused",
    // "Session".
    static QString title(const TrackingSnapshot& tracking, const SprintSnapshot& sprint);
    // "07:45  ·  +312 words  ·  Novel" during a sprint, "+1,250 words  ·  12m" in a session;
    // the project's title last when there is one.
    static QString detail(const TrackingSnapshot& tracking, const SprintSnapshot& sprint,
                          const std::optional<QString>& projectTitle);

    // Opaque with no shadow where nothing blends translucent windows.
    void setComposited(bool composited);
    bool isComposited() const { return composited_; }
    // The card inside the panel.
    QRectF cardRect() const;

    QString titleText() const;
    QString detailText() const { return detail_; }
    bool isProgressShown() const;
    FlameMarkView& flame() const { return *flame_; }
    design::BrandButton& firstButton() const { return *first_; }
    design::BrandButton& secondButton() const { return *second_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    enum class Mode { sprint, paused, running };

    void refresh();
    void readProject();
    void setMode(Mode mode);
    void placeFlame();

    QPointer<AppState> state_;
    FlameMarkView* flame_;
    QWidget* flameSlot_;
    QLabel* title_;
    class DetailLabel* detailLabel_;
    class SprintBar* bar_;
    design::BrandButton* first_;
    design::BrandButton* second_;
    std::optional<Mode> mode_;
    QString detail_;
    std::optional<std::string> projectID_;
    std::optional<QString> projectTitle_;
    bool composited_ = true;
    std::optional<QPointF> pressedAt_;  // a left press on the background, until it drags
};

}  // namespace lexmoor::app
