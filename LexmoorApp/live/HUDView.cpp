#include "live/HUDView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "design/BrandButton.h"
#include "design/Format.h"
#include "design/Glass.h"
#include "design/Painting.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "live/FlameMark.h"
#include "live/FlameTicker.h"
#include "live/LiveActions.h"
#include "live/SprintCountdownRing.h"
#include "model/DurationFormatter.h"
#include "shell/AppState.h"

namespace lexmoor::app {

using design::BrandButton;
using design::Format;
using design::TextStyle;
using design::TextTone;
using design::Theme;

namespace {

constexpr int kMargin = 12;
constexpr int kFlameSize = 42;
constexpr int kBarWidth = 150;
const QString kSeparator = QStringLiteral("  \u00B7  ");

QString signedWords(std::int64_t words) {
    return (words >= 0 ? QStringLiteral("+") : QString()) +
           Format::counted(words, QStringLiteral("word"), QStringLiteral("words"));
}

design::ShadowStyle cardShadow() {
    return design::ShadowStyle{QColor(0, 0, 0, 56), 12, QPointF(0, 6)};
}

}  // namespace

// One line of secondary text, cut with an ellipsis where it would not fit.
class DetailLabel final : public QWidget {
  public:
    DetailLabel() {
        setFont(design::font(TextStyle::caption));
        setFixedHeight(QFontMetrics(font()).height());
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    void setText(const QString& text) {
        text_ = text;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Theme::secondaryText(palette()));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text_, Qt::ElideRight, width()));
    }

  private:
    QString text_;
};

// The sprint's elapsed share, a thin bar 150 wide.
class SprintBar final : public QWidget {
  public:
    SprintBar() { setFixedSize(kBarWidth, 4); }
    void setValue(double value) {
        value_ = std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track = rect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::primary(palette(), 0.12));
        painter.drawRoundedRect(track, 2, 2);
        if (value_ > 0) {
            painter.setBrush(Theme::brandGradient());
            painter.drawRoundedRect(QRectF(0, 0, track.width() * value_, track.height()), 2, 2);
        }
    }

  private:
    double value_ = 0;
};

HUDView::HUDView(AppState& state, QWidget* parent) : QWidget(parent), state_(&state) {
    setObjectName(QStringLiteral("hud"));
    setFixedSize(kWidth, kHeight);

    auto* row = new QHBoxLayout(this);
    const int vertical = (kHeight - (kFlameSize + 2 * kMargin)) / 2;
    row->setContentsMargins(kMargin, vertical + kMargin, kMargin, vertical + kMargin);
    row->setSpacing(12);

    flameSlot_ = new QWidget(this);
    flameSlot_->setFixedSize(kFlameSize, kFlameSize);
    row->addWidget(flameSlot_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addStretch();
    title_ = new QLabel(this);
    title_->setTextFormat(Qt::PlainText);
    design::applyTextStyle(*title_, TextStyle::headline);
    texts->addWidget(title_);
    detailLabel_ = new DetailLabel;
    texts->addWidget(detailLabel_);
    bar_ = new SprintBar;
    texts->addWidget(bar_);
    texts->addStretch();
    row->addLayout(texts, 1);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(6);
    const auto makeButton = [this, controls] {
        BrandButton* button = design::brandButton(QString(), false, this);
        button->setCompact(true);
        button->setFocusPolicy(Qt::NoFocus);
        controls->addWidget(button, 0, Qt::AlignVCenter);
        return button;
    };
    first_ = makeButton();
    second_ = makeButton();
    row->addLayout(controls);

    // The glow spills past the slot, so the mark is a sibling laid over it.
    flame_ = new FlameMarkView(FlameTicker::of(state), kFlameSize, FlameMark::Style::tile, this);
    flame_->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(first_, &QAbstractButton::clicked, this, [this] {
        if (state_.isNull() || !mode_) {
            return;
        }
        LiveActions actions(*state_);
        switch (*mode_) {
            case Mode::sprint:
                actions.finishSprint();
                break;
            case Mode::paused:
                actions.resumeSession();
                break;
            case Mode::running:
                actions.pauseSession();
                break;
        }
    });
    connect(second_, &QAbstractButton::clicked, this, [this] {
        if (state_.isNull() || !mode_) {
            return;
        }
        LiveActions actions(*state_);
        if (*mode_ == Mode::sprint) {
            actions.cancelSprint();
        } else {
            actions.stopSession();
        }
    });

    connect(&state.tracking(), &TrackingModel::snapshotChanged, this, [this] {
        if (!state_.isNull() && state_->tracking().snapshot().currentProjectID != projectID_) {
            readProject();
        }
        refresh();
    });
    connect(&state.sprint(), &SprintModel::snapshotChanged, this, &HUDView::refresh);
    connect(&state.flame(), &FlameModel::stateChanged, this, &HUDView::refresh);
    connect(&state, &AppState::dataVersionChanged, this, [this] {
        readProject();
        refresh();
    });
    connect(&state, &AppState::settingsChanged, this, [this] {
        readProject();
        refresh();
    });
    readProject();
    refresh();
}

QString HUDView::title(const TrackingSnapshot& tracking, const SprintSnapshot& sprint) {
    if (sprint.isActive) {
        return QStringLiteral("Sprint");
    }
    switch (tracking.state) {
        case SessionState::focused:
            return QStringLiteral("Ready");
        case SessionState::active:
            return QStringLiteral("Writing");
        case SessionState::paused:
            return QStringLiteral("Paused");
        default:
            return QStringLiteral("Session");
    }
}

QString HUDView::detail(const TrackingSnapshot& tracking, const SprintSnapshot& sprint,
                        const std::optional<QString>& projectTitle) {
    QStringList parts;
    if (sprint.isActive) {
        parts << SprintCountdownRing::clock(sprint.remainingSeconds)
              << signedWords(sprint.netWords);
    } else {
        parts << signedWords(tracking.currentSessionNetWords.value_or(0))
              << QString::fromStdString(
                     DurationFormatter::short_(tracking.currentSessionActiveSeconds));
    }
    if (projectTitle) {
        parts << *projectTitle;
    }
    return parts.join(kSeparator);
}

QString HUDView::titleText() const {
    return title_->text();
}

bool HUDView::isProgressShown() const {
    return !bar_->isHidden();
}

void HUDView::readProject() {
    if (state_.isNull()) {
        return;
    }
    projectID_ = state_->tracking().snapshot().currentProjectID;
    const std::optional<Project> project = state_->currentProject();
    projectTitle_ =
        project ? std::optional<QString>(QString::fromStdString(project->title)) : std::nullopt;
}

void HUDView::refresh() {
    if (state_.isNull()) {
        return;
    }
    const TrackingSnapshot& tracking = state_->tracking().snapshot();
    const SprintSnapshot& sprint = state_->sprint().snapshot();
    const FlameState& flame = state_->flame().state();
    title_->setText(title(tracking, sprint));
    detail_ = detail(tracking, sprint, projectTitle_);
    detailLabel_->setText(detail_);
    bar_->setVisible(sprint.isActive);
    bar_->setValue(sprint.progress);
    flame_->setIntensity(flame.intensity);
    flame_->setAnimated(flame.isActive);
    placeFlame();
    setMode(sprint.isActive                          ? Mode::sprint
            : tracking.state == SessionState::paused ? Mode::paused
                                                     : Mode::running);
}

void HUDView::setMode(Mode mode) {
    if (mode_ == mode) {
        return;
    }
    mode_ = mode;
    const auto configure = [](BrandButton& button, std::string_view symbol, const char* help,
                              bool prominent) {
        button.setSymbol(symbol);
        button.setProminent(prominent);
        button.setToolTip(QString::fromUtf8(help));
        button.setAccessibleName(QString::fromUtf8(help));
    };
    switch (mode) {
        case Mode::sprint:
            configure(*first_, "checkmark", "Finish sprint", false);
            configure(*second_, "xmark", "Cancel sprint", false);
            break;
        case Mode::paused:
            configure(*first_, "play.fill", "Resume", true);
            configure(*second_, "stop.fill", "Stop", false);
            break;
        case Mode::running:
            configure(*first_, "pause.fill", "Pause", false);
            configure(*second_, "stop.fill", "Stop", false);
            break;
    }
}

void HUDView::placeFlame() {
    // The mark's box sits on the slot; its glow reaches past it.
    const QRectF box = flame_->boxRect();
    const QPointF slotCentre = QRectF(flameSlot_->geometry()).center();
    flame_->move((slotCentre - box.center()).toPoint());
    flame_->raise();
}

void HUDView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFlame();
}

void HUDView::setComposited(bool composited) {
    if (composited_ != composited) {
        composited_ = composited;
        update();
    }
}

QRectF HUDView::cardRect() const {
    const qreal height = kFlameSize + 2 * kMargin;
    return QRectF(0, (kHeight - height) / 2, kWidth, height);
}

void HUDView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    if (composited_) {
        design::paintShadow(painter, card, kCornerRadius, cardShadow());
        design::paintGlassFill(painter, card, kCornerRadius, palette());
    } else {
        // Nothing blends a translucent fill: the window's own colour, shaped by the mask.
        painter.fillPath(design::continuousRoundedRect(card, kCornerRadius),
                         palette().color(QPalette::Window));
    }
    QColor rim = Theme::ember();
    rim.setAlphaF(0.28f);
    painter.setPen(QPen(rim, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(
        design::continuousRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius - 0.5));
}

void HUDView::mousePressEvent(QMouseEvent* event) {
    pressedAt_ = event->button() == Qt::LeftButton ? std::optional<QPointF>(event->position())
                                                   : std::nullopt;
    event->accept();
}

void HUDView::mouseMoveEvent(QMouseEvent* event) {
    // The background drags the panel once the pointer really moves; the window manager moves
    // it, so the focus stays where it is. A plain click starts nothing: a move begun after the
    // button is already up would swallow the next click.
    if (pressedAt_ && (event->buttons() & Qt::LeftButton) &&
        (event->position() - *pressedAt_).manhattanLength() >= QApplication::startDragDistance() &&
        window()->windowHandle() != nullptr) {
        pressedAt_.reset();
        window()->windowHandle()->startSystemMove();
    }
    event->accept();
}

void HUDView::mouseReleaseEvent(QMouseEvent* event) {
    pressedAt_.reset();
    event->accept();
}

}  // namespace lexmoor::app
