#include "screens/work/ProjectDetailView.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

#include "charts/DocumentWordCountChart.h"
#include "charts/MilestoneTimeline.h"
#include "charts/OutputOverTimeCharts.h"
#include "charts/ProjectionCharts.h"
#include "charts/WorkBreakdownCharts.h"
#include "charts/kit/ChartView.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/FocusScroller.h"
#include "design/FormControls.h"
#include "design/Format.h"
#include "design/Glass.h"
#include "design/Headers.h"
#include "design/PaletteFollowing.h"
#include "design/PlainText.h"
#include "design/ProgressRing.h"
#include "design/SmallViews.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"
#include "model/DurationFormatter.h"
#include "model/Numeric.h"
#include "screens/RowFocus.h"
#include "screens/ScreenPieces.h"
#include "screens/work/ProjectEditorView.h"
#include "screens/work/ProjectFolderDialog.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::screens {

using design::Format;
using design::TextStyle;
using design::TextTone;

namespace {

// The properties holding a milestone's and a rule's identifier on its row.
constexpr const char* kMilestoneKey = "milestoneID";
constexpr const char* kRuleKey = "ruleID";

const QColor kGreen(52, 168, 83);
const QColor kRed(217, 48, 37);
const QColor kOrange(235, 137, 20);

// A capsule of `text` in `ink` on that colour at 15 %: a fixed colour, or a tone of the
// palette in force, which the capsule follows through a switch between light and dark.
using BadgeInk = std::variant<QColor, TextTone>;

class Badge final : public QLabel {
  public:
    Badge(const QString& text, const BadgeInk& ink, TextStyle style, int horizontal, int vertical,
          QWidget* parent)
        : QLabel(parent) {
        design::PlainText::setText(*this, text);
        if (const auto* colour = std::get_if<QColor>(&ink)) {
            colour_ = *colour;
            design::applyTextStyle(*this, style, *colour);
        } else {
            design::applyTextStyle(*this, style, std::get<TextTone>(ink));
        }
        setContentsMargins(horizontal, vertical, horizontal, vertical);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = colour_.value_or(palette().color(foregroundRole()));
        fill.setAlphaF(0.15f * fill.alphaF());
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        const QRectF box = QRectF(rect());
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.end();
        QLabel::paintEvent(event);
    }

  private:
    std::optional<QColor> colour_;
};

// A card: a leading column 12 apart, 20 inside, on glass.
design::GlassSurface* sectionCard(QWidget* parent, QVBoxLayout** column, const char* name) {
    auto* card = new design::GlassSurface(14, std::nullopt, parent);
    card->setObjectName(QString::fromLatin1(name));
    *column = new QVBoxLayout(card);
    (*column)->setContentsMargins(20, 20, 20, 20);
    (*column)->setSpacing(12);
    return card;
}

QLabel* placeholder(const QString& text, int height, QWidget* parent, const char* name) {
    QLabel* label = textLabel(text, TextStyle::body, TextTone::secondary, parent, name);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(height);
    return label;
}

// A milestone's mark, checkable so that a screen reader hears a check box and its state. Its
// symbol shows the state: the style's sunken look of a checked tool button is left out.
class MilestoneMark final : public QToolButton {
  public:
    using QToolButton::QToolButton;

  protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        option.state &= ~QStyle::State_On;
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }
};

template <class Button = QToolButton>
Button* symbolButton(std::string_view symbol, design::PaletteColour colour, QWidget* parent,
                     const char* name) {
    auto* button = new Button(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    design::setSymbol(*button, symbol, std::move(colour), 16);
    return button;
}

QString signedFigure(std::int64_t value) {
    return value >= 0 ? QStringLiteral("+") + Format::int_(value) : Format::int_(value);
}

// The milestone's target cut to a whole number and grouped; "—" without one.
QString milestoneTarget(double target) {
    const std::optional<std::int64_t> whole = checkedInteger<std::int64_t>(std::trunc(target));
    return whole ? Format::int_(*whole) : QStringLiteral("—");
}

// Something left after trimming spaces and tabs (not line breaks) at both ends.
bool hasText(const QString& text) {
    for (const QChar character : text) {
        if (character != QLatin1Char(' ') && character != QLatin1Char('\t')) {
            return true;
        }
    }
    return false;
}

QString badgeText(AssociationRule::RuleType type) {
    switch (type) {
        case AssociationRule::RuleType::folderPath:
            return QStringLiteral("Folder");
        case AssociationRule::RuleType::filePath:
            return QStringLiteral("File");
        case AssociationRule::RuleType::documentName:
            return QStringLiteral("Name");
        case AssociationRule::RuleType::applicationProject:
            return QStringLiteral("App");
    }
    return {};
}

// A rule as it is said: "Folder rule /home/writer/Alpha".
QString spokenRule(const AssociationRule& rule) {
    return badgeText(rule.type) + QStringLiteral(" rule ") + QString::fromStdString(rule.value);
}

}  // namespace

ProjectDetailView::ProjectDetailView(AppState& state, std::string projectID, QWidget* parent)
    : ScreenView(QStringLiteral("Project"), parent),
      state_(state),
      model_(new ProjectDetailModel(state, std::move(projectID), this)),
      picker_(std::make_shared<ProjectFolderDialog>(this)) {
    setObjectName(QStringLiteral("projectDetail"));
    attach(*model_);

    design::BrandButton* back = design::brandButton(QStringLiteral("All Projects"), false, this);
    back->setSymbol("chevron.left");
    back->setObjectName(QStringLiteral("allProjects"));
    connect(back, &QAbstractButton::clicked, model_, &ProjectDetailModel::close,
            Qt::QueuedConnection);
    addToolbarLeading(back);
    design::BrandButton* edit = design::brandButton(QStringLiteral("Edit"), false, this);
    edit->setObjectName(QStringLiteral("editProject"));
    connect(edit, &QAbstractButton::clicked, this, &ProjectDetailView::openEditor);
    addToolbarTrailing(edit);

    // Lives across redraws, so its choice stays while the page shows.
    velocityPicker_ = new design::GlassSegmented(
        {{static_cast<int>(VelocityGranularity::daily), QStringLiteral("Daily")},
         {static_cast<int>(VelocityGranularity::weekly), QStringLiteral("Weekly")}},
        this);
    velocityPicker_->setObjectName(QStringLiteral("velocityPicker"));
    // It stands in the velocity card's header with no label of its own.
    velocityPicker_->setAccessibleName(QStringLiteral("Period"));
    velocityPicker_->setFixedWidth(180);
    velocityPicker_->setSelection(static_cast<int>(model_->granularity()));
    connect(velocityPicker_, &design::GlassSegmented::valueClicked, this,
            [this](const QVariant& value) {
                velocityPicker_->setSelection(value);
                model_->setGranularity(static_cast<VelocityGranularity>(value.toInt()));
            });
    connect(model_, &ProjectDetailModel::velocityChanged, this, &ProjectDetailView::renderVelocity);
    velocityPicker_->hide();

    column().setSpacing(20);
    content_ = new QVBoxLayout();
    content_->setSpacing(20);
    column().addLayout(content_);
    column().addStretch(1);
}

ProjectDetailView::~ProjectDetailView() = default;

void ProjectDetailView::render() {
    // Every control of the page is built again. The focus goes back to the control it stood
    // on, found by its name (in a milestone's or a rule's row, by its row, or a neighbour's once
    // that row is gone), so a writer on the keyboard who toggles or deletes stays in place and
    // hears the change instead of losing the focus.
    QPointer<QWidget> focused = window()->focusWidget();
    if (!focused.isNull() && !scrollArea().isAncestorOf(focused)) {
        focused = nullptr;  // the toolbar stays as it is
    }
    const QString focusedName = focused.isNull() ? QString() : focused->objectName();
    const bool inSight = !focused.isNull() && design::FocusScroller::inSight(*focused);
    std::optional<RowFocus> milestoneFocus;
    std::optional<RowFocus> ruleFocus;
    if (const auto* list = findChild<QWidget*>(QStringLiteral("milestonesSection"))) {
        milestoneFocus = RowFocus::take(*list, kMilestoneKey);
    }
    if (const auto* list = findChild<QWidget*>(QStringLiteral("rulesSection"))) {
        ruleFocus = RowFocus::take(*list, kRuleKey);
    }
    buildContent();
    if (focused.isNull()) {
        return;
    }
    const auto listShown = [this](const char* name) -> QWidget* {
        auto* list = findChild<QWidget*>(QString::fromLatin1(name));
        // The layout would show the new card only a turn later; a hidden control takes no focus.
        if (list != nullptr) {
            list->show();
        }
        return list;
    };
    if (milestoneFocus && milestoneFocus->holds()) {
        if (QWidget* list = listShown("milestonesSection")) {
            milestoneFocus->restore(*list, milestoneField_);
        }
        return;
    }
    if (ruleFocus && ruleFocus->holds()) {
        if (QWidget* list = listShown("rulesSection")) {
            ruleFocus->restore(*list, ruleField_);
        }
        return;
    }
    // A control that lives across rebuilds (the velocity picker) is itself again.
    QWidget* target = scrollArea().isAncestorOf(focused) ? focused.data()
                      : focusedName.isEmpty()            ? nullptr
                                                         : findChild<QWidget*>(focusedName);
    // An Add emptied by its own press gives the focus to its field, for the next entry; a
    // control that went ("Set as Current") to the page.
    if (target == addMilestone_ && !addMilestone_->isEnabled()) {
        target = milestoneField_;
    } else if (target == addRule_ && !addRule_->isEnabled()) {
        target = ruleField_;
    }
    if (target == nullptr || !target->isEnabled()) {
        target = &scrollArea();
    }
    if (window()->focusWidget() == target) {
        return;
    }
    for (QWidget* up = target; up != this && up != nullptr; up = up->parentWidget()) {
        if (up->isHidden() && !up->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            up->show();
        }
    }
    // Neither by Tab nor by the mouse: the window keeps how the focus last moved.
    target->setFocus(Qt::OtherFocusReason);
    if (inSight) {
        design::FocusScroller::revealOnceSettled(*target);
    }
}

void ProjectDetailView::buildContent() {
    // Keep the velocity picker out of the rebuilt area.
    velocityPicker_->setParent(this);
    velocityPicker_->hide();
    views::clearLayout(*content_);
    velocity_ = nullptr;
    milestoneField_ = nullptr;
    ruleField_ = nullptr;
    const ProjectDetailData& data = model_->data();
    const QString title =
        data.project ? QString::fromStdString(data.project->title) : QStringLiteral("Project");
    setWindowTitle(title);
    if (!data.found()) {
        auto* empty = new design::EmptyStateView(
            QStringLiteral("Project not found"),
            QStringLiteral("This project may have been deleted."), "questionmark.folder", this);
        empty->setObjectName(QStringLiteral("projectNotFound"));
        empty->setMinimumHeight(360);
        content_->addWidget(empty);
        return;
    }
    content_->addWidget(header());
    content_->addWidget(progressCards());
    content_->addWidget(deadlinePlanCard());
    content_->addWidget(projectionsCard());
    content_->addWidget(charts());
    content_->addWidget(velocityCard());
    auto* effort = new charts::PhaseEffortChart(this);
    effort->setObjectName(QStringLiteral("phaseEffort"));
    effort->setEfforts(data.effort);
    content_->addWidget(effort);
    content_->addWidget(milestonesSection());
    content_->addWidget(rulesSection());
    content_->addWidget(sessionsSection());
    content_->addWidget(dangerZone());
}

QWidget* ProjectDetailView::header() {
    const ProjectDetailData& data = model_->data();
    const Project& project = *data.project;
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("projectHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(4);
    auto* titleLine = new QHBoxLayout();
    titleLine->setSpacing(8);
    QLabel* title = textLabel(QString::fromStdString(project.title), TextStyle::largeTitle,
                              TextTone::primary, header, "projectPageTitle");
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    titleLine->addWidget(title);
    if (data.isCurrent) {
        auto* badge = new Badge(QStringLiteral("CURRENT"), design::Theme::accent(),
                                TextStyle::caption2, 6, 2, header);
        badge->setObjectName(QStringLiteral("currentBadge"));
        QFont bold = badge->font();
        bold.setBold(true);
        badge->setFont(bold);
        titleLine->addWidget(badge, 0, Qt::AlignVCenter);
    }
    titleLine->addStretch(1);
    lines->addLayout(titleLine);
    QString details = QString::fromUtf8(displayName(project.type)) + QStringLiteral(" · ") +
                      QString::fromUtf8(displayName(project.status));
    if (project.deadline) {
        details += QStringLiteral(" · Due ") + Format::shortDayYear(*project.deadline);
    }
    lines->addWidget(
        textLabel(details, TextStyle::body, TextTone::secondary, header, "projectDetails"));
    row->addLayout(lines, 1);
    if (!data.isCurrent) {
        design::BrandButton* current =
            design::brandButton(QStringLiteral("Set as Current"), false, header);
        current->setSymbol("target");
        current->setObjectName(QStringLiteral("setAsCurrent"));
        connect(current, &QAbstractButton::clicked, model_, &ProjectDetailModel::setCurrent,
                Qt::QueuedConnection);
        row->addWidget(current, 0, Qt::AlignTop);
    }
    return header;
}

QWidget* ProjectDetailView::progressCards() {
    const ProjectDetailData& data = model_->data();
    const Project& project = *data.project;
    const ProjectStatistics& stats = *data.stats;
    auto* cards = new QWidget(this);
    auto* row = new QHBoxLayout(cards);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    auto* ringCard = new design::GlassSurface(14, std::nullopt, cards);
    ringCard->setObjectName(QStringLiteral("ringCard"));
    ringCard->setFixedWidth(220);
    auto* ringColumn = new QVBoxLayout(ringCard);
    ringColumn->setContentsMargins(20, 20, 20, 20);
    ringColumn->setSpacing(10);
    const double fraction = project.targetWordCount && *project.targetWordCount >= 1
                                ? project.progressFraction().value_or(0)
                                : 0.0;
    auto* ring = new design::ProgressRing(fraction, 12, design::Theme::accent(), ringCard);
    ring->setObjectName(QStringLiteral("projectRing"));
    ringColumn->addWidget(ring, 0, Qt::AlignHCenter);
    const QString target =
        project.targetWordCount ? Format::int_(*project.targetWordCount) : QStringLiteral("—");
    QLabel* amounts =
        textLabel(Format::int_(project.currentWordCount) + QStringLiteral(" / ") + target,
                  TextStyle::callout, TextTone::primary, ringCard, "ringText");
    ringColumn->addWidget(amounts, 0, Qt::AlignHCenter);
    if (project.targetWordCount) {
        const std::int64_t remaining = std::max<std::int64_t>(
            0, saturatingSubtract(*project.targetWordCount, project.currentWordCount));
        ringColumn->addWidget(
            textLabel(Format::int_(remaining) + QStringLiteral(" remaining"), TextStyle::caption,
                      TextTone::secondary, ringCard, "ringRemaining"),
            0, Qt::AlignHCenter);
    }
    row->addWidget(ringCard, 0, Qt::AlignTop);

    auto* figures = new QWidget(cards);
    figures->setObjectName(QStringLiteral("projectFigures"));
    auto* grid = new QGridLayout(figures);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    const auto dateOrDash = [](const std::optional<Date>& date) {
        return date ? Format::shortDayYear(*date) : QStringLiteral("—");
    };
    const QString perHour =
        stats.totalActiveSeconds > 0
            ? roundedFigure(static_cast<double>(stats.netWords) / (stats.totalActiveSeconds / 3600))
            : QStringLiteral("—");
    const std::pair<QString, QString> tiles[] = {
        {QStringLiteral("Started"), dateOrDash(project.startedAt)},
        {QStringLiteral("Last activity"), dateOrDash(stats.lastActivity)},
        {QStringLiteral("Active time"),
         QString::fromStdString(DurationFormatter::short_(stats.totalActiveSeconds))},
        {QStringLiteral("Sessions"), Format::int_(stats.sessionCount)},
        {QStringLiteral("Writing days"), Format::int_(stats.writingDays)},
        {QStringLiteral("Avg / day"), roundedFigure(stats.averageWordsPerDay)},
        {QStringLiteral("Avg / session"), roundedFigure(stats.averageWordsPerSession)},
        {QStringLiteral("Words / hour"), perHour},
        {QStringLiteral("Net words"), Format::int_(stats.netWords)},
    };
    for (int index = 0; index < 9; ++index) {
        auto* tile =
            new design::MetricTile(tiles[index].first, tiles[index].second, std::nullopt, figures);
        tile->setObjectName(QStringLiteral("figure"));
        tile->setProperty("title", tiles[index].first);
        grid->addWidget(tile, index / 3, index % 3);
    }
    row->addWidget(figures, 1, Qt::AlignTop);
    return cards;
}

QWidget* ProjectDetailView::deadlinePlanCard() {
    const std::optional<DeadlinePlan>& plan = model_->data().plan;
    QVBoxLayout* column = nullptr;
    design::GlassSurface* card = sectionCard(this, &column, "deadlinePlanCard");
    auto* top = new QHBoxLayout();
    // The header takes the free width: beside a stretch, its wrapping subtitle was given only
    // its narrowest width and broke into two lines on a wide card.
    top->addWidget(new design::SectionHeader(QStringLiteral("Deadline plan"),
                                             QStringLiteral("What it takes from here"), card),
                   1);
    if (plan) {
        struct Look {
            const char* text;
            BadgeInk ink;
        };
        Look look{"No pace yet", TextTone::secondary};
        switch (plan->status) {
            case DeadlinePlan::Status::complete:
                look = {"Complete", kGreen};
                break;
            case DeadlinePlan::Status::overdue:
                look = {"Overdue", kRed};
                break;
            case DeadlinePlan::Status::onTrack:
                look = {"On track", kGreen};
                break;
            case DeadlinePlan::Status::behind:
                look = {"Behind", kOrange};
                break;
            case DeadlinePlan::Status::noPace:
                break;
        }
        auto* badge =
            new Badge(QString::fromLatin1(look.text), look.ink, TextStyle::caption, 8, 3, card);
        badge->setObjectName(QStringLiteral("planBadge"));
        QFont medium = badge->font();
        medium.setWeight(QFont::Medium);
        badge->setFont(medium);
        top->addWidget(badge, 0, Qt::AlignVCenter);
    }
    column->addLayout(top);
    if (!plan) {
        column->addWidget(
            textLabel(QStringLiteral("Set a target word count and a deadline to get a plan."),
                      TextStyle::body, TextTone::secondary, card, "planText"));
        return card;
    }
    if (plan->status == DeadlinePlan::Status::complete) {
        column->addWidget(textLabel(QStringLiteral("Target reached. Nice work."), TextStyle::body,
                                    TextTone::secondary, card, "planText"));
        return card;
    }
    const auto tileRow = [&](std::initializer_list<std::pair<QString, QString>> tiles) {
        auto* row = new QHBoxLayout();
        row->setSpacing(12);
        for (const auto& [title, value] : tiles) {
            auto* tile = new design::MetricTile(title, value, std::nullopt, card);
            tile->setObjectName(QStringLiteral("planTile"));
            tile->setProperty("title", title);
            row->addWidget(tile, 1);
        }
        column->addLayout(row);
    };
    tileRow({{QStringLiteral("Remaining"), Format::int_(plan->wordsRemaining)},
             {QStringLiteral("Calendar days"), plainInteger(plan->calendarDaysRemaining)},
             {QStringLiteral("Writing days"), plainInteger(plan->writingDaysRemaining)},
             {QStringLiteral("Required / day"), roundedFigure(plan->requiredWordsPerDay)}});
    tileRow({{QStringLiteral("Current pace"),
              roundedFigure(plan->currentPace) + QStringLiteral("/day")},
             {QStringLiteral("Projected finish"),
              plan->projectedCompletionDate ? Format::shortDayYear(*plan->projectedCompletionDate)
                                            : QStringLiteral("Unknown")},
             {QStringLiteral("Ahead / behind"), signedFigure(plan->wordsAheadOrBehind)}});
    column->addWidget(textLabel(aheadBehindText(*plan), TextStyle::caption, TextTone::secondary,
                                card, "aheadBehind"));
    return card;
}

QWidget* ProjectDetailView::projectionsCard() {
    const ProjectStatistics& stats = *model_->data().stats;
    QVBoxLayout* column = nullptr;
    design::GlassSurface* card = sectionCard(this, &column, "projectionsCard");
    column->addWidget(new design::SectionHeader(QStringLiteral("Projected completion"),
                                                QStringLiteral("Estimates based on recent pace"),
                                                card));
    if (stats.projections.empty()) {
        column->addWidget(textLabel(QStringLiteral("Set a target word count to see projections."),
                                    TextStyle::body, TextTone::secondary, card, "projectionsText"));
        return card;
    }
    for (const CompletionProjection& projection : stats.projections) {
        auto* row = new QHBoxLayout();
        row->addWidget(textLabel(QString::fromStdString(projection.label), TextStyle::callout,
                                 TextTone::secondary, card, "projectionLabel"));
        row->addStretch(1);
        if (!projection.isSufficient || !projection.projectedDate) {
            row->addWidget(textLabel(QStringLiteral("Not enough data"), TextStyle::callout,
                                     TextTone::secondary, card, "projectionValue"));
        } else {
            row->addWidget(textLabel(Format::shortDayYear(*projection.projectedDate),
                                     TextStyle::callout, TextTone::primary, card,
                                     "projectionValue"));
            row->addWidget(textLabel(
                QStringLiteral("· ") + plainCounted(projection.daysRemaining.value_or(0),
                                                    QStringLiteral("day"), QStringLiteral("days")),
                TextStyle::callout, TextTone::secondary, card, "projectionDays"));
        }
        column->addLayout(row);
    }
    column->addWidget(textLabel(QStringLiteral("Projections are estimates, not guarantees."),
                                TextStyle::caption, TextTone::secondary, card, "projectionsNote"));
    return card;
}

QWidget* ProjectDetailView::charts() {
    const ProjectDetailData& data = model_->data();
    const Project& project = *data.project;
    const CalendarContext calendar = model_->calendar();
    auto* grid = new QWidget(this);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    const auto chartCard = [&](const QString& title, const QString& subtitle, const char* name) {
        QVBoxLayout* column = nullptr;
        design::GlassSurface* card = sectionCard(grid, &column, name);
        column->addWidget(new design::SectionHeader(title, subtitle, card));
        return std::pair{card, column};
    };

    auto [cumulativeCard, cumulativeColumn] =
        chartCard(QStringLiteral("Cumulative progress"), QStringLiteral("With pace projections"),
                  "cumulativeCard");
    if (data.cumulative.size() > 1) {
        auto* chart = new charts::ProjectionConeChart(cumulativeCard);
        chart->setData(data.cumulative, project.targetWordCount, data.stats->projections, calendar);
        chart->setFixedHeight(240);
        cumulativeColumn->addWidget(chart);
    } else {
        cumulativeColumn->addWidget(placeholder(QStringLiteral("No word-count history yet."), 200,
                                                cumulativeCard, "cumulativePlaceholder"));
    }
    cumulativeColumn->addStretch(1);
    layout->addWidget(cumulativeCard, 0, 0, Qt::AlignTop);

    auto [burnCard, burnColumn] =
        chartCard(QStringLiteral("Burn-down"), QStringLiteral("Remaining words vs required pace"),
                  "burnDownCard");
    if (project.targetWordCount && data.cumulative.size() > 1 && !data.requiredPace.empty()) {
        auto* chart = new charts::BurnDownChart(burnCard);
        chart->setData(data.cumulative, *project.targetWordCount, data.requiredPace, calendar);
        chart->setFixedHeight(220);
        burnColumn->addWidget(chart);
    } else {
        burnColumn->addWidget(
            placeholder(QStringLiteral("Set a target and deadline to see this chart."), 200,
                        burnCard, "burnDownPlaceholder"));
    }
    burnColumn->addStretch(1);
    layout->addWidget(burnCard, 0, 1, Qt::AlignTop);

    auto [documentCard, documentColumn] =
        chartCard(QStringLiteral("By document"), QString(), "documentCard");
    if (!data.documents.empty()) {
        auto* chart = new charts::DocumentWordCountChart(documentCard);
        chart->setData(data.documents, calendar);
        chart->setFixedHeight(220);
        documentColumn->addWidget(chart);
    } else {
        documentColumn->addWidget(placeholder(QStringLiteral("No per-document history yet."), 200,
                                              documentCard, "documentPlaceholder"));
    }
    documentColumn->addStretch(1);
    layout->addWidget(documentCard, 1, 0, Qt::AlignTop);

    auto [dailyCard, dailyColumn] =
        chartCard(QStringLiteral("Daily output"), QString(), "dailyCard");
    if (!data.days.empty()) {
        auto* chart = new charts::ChartView(dailyCard);
        chart->setObjectName(QStringLiteral("dailyChart"));
        charts::ChartSpec spec;
        spec.calendar = calendar;
        spec.labelFont = design::font(TextStyle::caption2);
        spec.xAxis.title = QStringLiteral("Date");
        spec.yAxis.title = QStringLiteral("Words");
        for (const DayTotal& day : data.days) {
            spec.marks.push_back(
                charts::BarMark{charts::PlotValue::time(day.date),
                                charts::PlotValue::number(static_cast<double>(day.words)),
                                CalendarUnit::day,
                                charts::MarkColor::fixed(design::Theme::accent()),
                                0,
                                {}});
        }
        chart->setData(std::move(spec));
        chart->setFixedHeight(180);
        dailyColumn->addWidget(chart);
    } else {
        dailyColumn->addWidget(
            placeholder(QStringLiteral("No sessions yet."), 180, dailyCard, "dailyPlaceholder"));
    }
    dailyColumn->addStretch(1);
    layout->addWidget(dailyCard, 1, 1, Qt::AlignTop);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return grid;
}

QWidget* ProjectDetailView::velocityCard() {
    velocity_ = new charts::ProjectVelocityChart(model_->calendar(), this);
    velocity_->setObjectName(QStringLiteral("velocityCard"));
    renderVelocity();
    return velocity_;
}

void ProjectDetailView::renderVelocity() {
    if (velocity_.isNull()) {
        return;
    }
    velocity_->setVelocity(model_->data().velocity, velocityPicker_);
    velocityPicker_->show();
}

QWidget* ProjectDetailView::milestonesSection() {
    const ProjectDetailData& data = model_->data();
    QVBoxLayout* column = nullptr;
    design::GlassSurface* card = sectionCard(this, &column, "milestonesSection");
    column->addWidget(new design::SectionHeader(QStringLiteral("Milestones"), QString(), card));
    auto* timeline = new charts::MilestoneTimeline(card);
    timeline->setObjectName(QStringLiteral("milestoneTimeline"));
    timeline->setData(*data.project, data.milestones, data.projectedCompletion);
    column->addWidget(timeline);
    column->addWidget(divider(card, 0.12));
    if (data.milestones.empty()) {
        column->addWidget(textLabel(QStringLiteral("No milestones yet."), TextStyle::body,
                                    TextTone::secondary, card, "noMilestones"));
    }
    const design::PaletteColour secondary = design::Theme::secondaryText;
    for (const Milestone& milestone : data.milestones) {
        auto* row = new QWidget(card);
        row->setObjectName(QStringLiteral("milestoneRow"));
        row->setProperty(kMilestoneKey, QString::fromStdString(milestone.id));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        const bool done = milestone.completedAt.has_value();
        QToolButton* toggle = symbolButton<MilestoneMark>(
            done ? "checkmark.circle.fill" : "circle",
            done ? design::fixedColour(kGreen) : secondary, row, "toggleMilestone");
        // Its mark says whether the milestone is done: a screen reader hears a check box named
        // by the milestone, checked as the mark shows. The model decides; the rebuild that
        // follows a press shows what it kept.
        const QString milestoneTitle = QString::fromStdString(milestone.title);
        toggle->setCheckable(true);
        toggle->setChecked(done);
        toggle->setAccessibleName(milestoneTitle);
        connect(
            toggle, &QToolButton::clicked, model_,
            [this, milestone] { model_->toggleMilestone(milestone); }, Qt::QueuedConnection);
        line->addWidget(toggle);
        QLabel* title =
            textLabel(milestoneTitle, TextStyle::body, TextTone::primary, row, "milestoneTitle");
        QFont font = title->font();
        font.setStrikeOut(done);
        title->setFont(font);
        line->addWidget(title);
        if (milestone.targetValue) {
            line->addWidget(textLabel(milestoneTarget(*milestone.targetValue), TextStyle::caption,
                                      TextTone::secondary, row, "milestoneTarget"));
        }
        line->addStretch(1);
        if (done) {
            line->addWidget(textLabel(Format::shortDay(*milestone.completedAt), TextStyle::caption,
                                      TextTone::secondary, row, "milestoneDate"));
        }
        QToolButton* remove = symbolButton("trash", secondary, row, "deleteMilestone");
        // A plain tooltip: a screen reader takes it as the description, heard within the name.
        remove->setToolTip(QStringLiteral("Delete milestone"));
        // Its face is a symbol, and every row has one: its name says which it deletes.
        remove->setAccessibleName(QStringLiteral("Delete milestone ") + milestoneTitle);
        const std::string id = milestone.id;
        connect(
            remove, &QToolButton::clicked, model_, [this, id] { model_->deleteMilestone(id); },
            Qt::QueuedConnection);
        line->addWidget(remove);
        column->addWidget(row);
        column->addWidget(divider(card, 0.12));
    }
    auto* form = new QHBoxLayout();
    milestoneField_ = new QLineEdit(newMilestone_, card);
    milestoneField_->setObjectName(QStringLiteral("newMilestone"));
    milestoneField_->setPlaceholderText(QStringLiteral("Add milestone"));
    // No label beside it: a screen reader hears what it is for.
    milestoneField_->setAccessibleName(milestoneField_->placeholderText());
    milestoneField_->setFrame(false);
    form->addWidget(design::glassField(milestoneField_, card), 1);
    design::BrandButton* add = design::brandButton(QStringLiteral("Add"), false, card);
    add->setObjectName(QStringLiteral("addMilestone"));
    // The page has two Adds: each says what it adds.
    add->setAccessibleName(QStringLiteral("Add milestone"));
    addMilestone_ = add;
    const auto sync = [this, add] {
        newMilestone_ = milestoneField_->text();
        add->setEnabled(hasText(newMilestone_));
    };
    connect(milestoneField_, &QLineEdit::textChanged, this, sync);
    // Return in the field adds what was typed, as its Add does (nothing while it is blank).
    connect(milestoneField_, &QLineEdit::returnPressed, add, &QAbstractButton::click);
    sync();
    connect(add, &QAbstractButton::clicked, this, [this] {
        const QString typed = newMilestone_;
        QMetaObject::invokeMethod(
            model_,
            [this, typed] {
                added(newMilestone_, typed, [this](const QString& text) {
                    const std::optional<Milestone> milestone = model_->addMilestone(text);
                    return milestone ? std::optional(QStringLiteral("Milestone ") +
                                                     QString::fromStdString(milestone->title))
                                     : std::nullopt;
                });
            },
            Qt::QueuedConnection);
    });
    form->addWidget(add);
    column->addLayout(form);
    return card;
}

void ProjectDetailView::added(QString& field, const QString& typed,
                              const std::function<std::optional<QString>(const QString&)>& add) {
    // Emptied before the store's change reloads the page, so that its one rebuild draws the
    // emptied field and gives it the focus the Add held (its Add is then disabled).
    field.clear();
    const std::uint64_t loads = model_->loadCount();
    const std::optional<QString> what = add(typed);
    if (!what) {
        // Blank, or refused by the store: the text stays, to be tried again.
        field = typed;
        if (model_->loadCount() != loads) {
            redraw();
        }
        return;
    }
    // The rebuilt page shows the new row where the writer is not: a screen reader hears what
    // was added after the emptied field that has the focus.
    design::speakNotice(*this, *what + QStringLiteral(" added"));
}

QWidget* ProjectDetailView::rulesSection() {
    const ProjectDetailData& data = model_->data();
    QVBoxLayout* column = nullptr;
    design::GlassSurface* card = sectionCard(this, &column, "rulesSection");
    column->addWidget(new design::SectionHeader(
        QStringLiteral("Automatic association rules"),
        QStringLiteral("Assign documents to this project by path or name"), card));
    const design::PaletteColour secondary = design::Theme::secondaryText;
    for (const AssociationRule& rule : data.rules) {
        auto* row = new QWidget(card);
        row->setObjectName(QStringLiteral("ruleRow"));
        row->setProperty(kRuleKey, QString::fromStdString(rule.id));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* badge =
            new Badge(badgeText(rule.type), TextTone::primary, TextStyle::caption, 6, 2, row);
        badge->setObjectName(QStringLiteral("ruleBadge"));
        line->addWidget(badge);
        QLabel* value = textLabel(QString::fromStdString(rule.value), TextStyle::callout,
                                  TextTone::primary, row, "ruleValue");
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(value, 1);
        QToolButton* remove = symbolButton("trash", secondary, row, "deleteRule");
        // The tooltip names the whole rule, whose value the row may cut short; as the name
        // says it too, a screen reader does not read it again as the description.
        const QString deletes = QStringLiteral("Delete ") + spokenRule(rule);
        remove->setToolTip(deletes);
        remove->setAccessibleName(deletes);
        const std::string id = rule.id;
        connect(
            remove, &QToolButton::clicked, model_, [this, id] { model_->deleteRule(id); },
            Qt::QueuedConnection);
        line->addWidget(remove);
        column->addWidget(row);
        column->addWidget(divider(card, 0.12));
    }
    auto* form = new QHBoxLayout();
    ruleType_ = new QComboBox(card);
    ruleType_->setObjectName(QStringLiteral("ruleType"));
    ruleType_->addItem(QStringLiteral("Folder contains"),
                       static_cast<int>(AssociationRule::RuleType::folderPath));
    ruleType_->addItem(QStringLiteral("Exact file"),
                       static_cast<int>(AssociationRule::RuleType::filePath));
    ruleType_->addItem(QStringLiteral("Document name"),
                       static_cast<int>(AssociationRule::RuleType::documentName));
    ruleType_->setCurrentIndex(ruleType_->findData(static_cast<int>(newRuleType_)));
    connect(ruleType_, &QComboBox::currentIndexChanged, this, [this] {
        newRuleType_ = static_cast<AssociationRule::RuleType>(ruleType_->currentData().toInt());
    });
    design::GlassSurface* typeSurface = design::glassPicker(ruleType_, card);
    typeSurface->setFixedWidth(160);
    form->addWidget(typeSurface);
    // The card says what it picks; a screen reader hears that from the label tied to it.
    design::GlassLabeled::tieUnseen(*ruleType_, QStringLiteral("Rule type"));
    ruleField_ = new QLineEdit(newRuleValue_, card);
    ruleField_->setObjectName(QStringLiteral("newRuleValue"));
    ruleField_->setPlaceholderText(QStringLiteral("Value"));
    ruleField_->setAccessibleName(ruleField_->placeholderText());
    ruleField_->setFrame(false);
    form->addWidget(design::glassField(ruleField_, card), 1);
    design::BrandButton* add = design::brandButton(QStringLiteral("Add"), false, card);
    add->setObjectName(QStringLiteral("addRule"));
    add->setAccessibleName(QStringLiteral("Add rule"));
    addRule_ = add;
    const auto sync = [this, add] {
        newRuleValue_ = ruleField_->text();
        add->setEnabled(hasText(newRuleValue_));
    };
    connect(ruleField_, &QLineEdit::textChanged, this, sync);
    connect(ruleField_, &QLineEdit::returnPressed, add, &QAbstractButton::click);
    sync();
    connect(add, &QAbstractButton::clicked, this, [this] {
        const QString typed = newRuleValue_;
        const AssociationRule::RuleType type = newRuleType_;
        QMetaObject::invokeMethod(
            model_,
            [this, typed, type] {
                added(newRuleValue_, typed, [this, type](const QString& text) {
                    const std::optional<AssociationRule> rule = model_->addRule(type, text);
                    return rule ? std::optional(spokenRule(*rule)) : std::nullopt;
                });
            },
            Qt::QueuedConnection);
    });
    form->addWidget(add);
    column->addLayout(form);
    design::BrandButton* choose =
        design::brandButton(QStringLiteral("Choose Folder…"), false, card);
    choose->setSymbol("folder");
    choose->setObjectName(QStringLiteral("chooseFolder"));
    connect(choose, &QAbstractButton::clicked, this, &ProjectDetailView::chooseFolder,
            Qt::QueuedConnection);
    column->addWidget(choose, 0, Qt::AlignLeft);
    column->addWidget(textLabel(
        QStringLiteral(
            "Choosing a folder grants access only to that folder and creates a matching rule."),
        TextStyle::caption, TextTone::secondary, card, "folderNote"));
    return card;
}

QWidget* ProjectDetailView::sessionsSection() {
    const ProjectDetailData& data = model_->data();
    QVBoxLayout* column = nullptr;
    design::GlassSurface* card = sectionCard(this, &column, "sessionsSection");
    column->addWidget(
        new design::SectionHeader(QStringLiteral("Recent sessions"), QString(), card));
    if (data.sessions.empty()) {
        column->addWidget(textLabel(QStringLiteral("No sessions yet."), TextStyle::body,
                                    TextTone::secondary, card, "noSessions"));
        return card;
    }
    const std::size_t shown = std::min<std::size_t>(data.sessions.size(), 8);
    for (std::size_t index = 0; index < shown; ++index) {
        const Session& session = data.sessions[index];
        auto* row = new QWidget(card);
        row->setObjectName(QStringLiteral("sessionRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(textLabel(Format::shortDayYear(session.startedAt), TextStyle::callout,
                                  TextTone::primary, row, "sessionDay"));
        line->addWidget(textLabel(Format::sessionTimes(session.startedAt, session.endedAt),
                                  TextStyle::callout, TextTone::secondary, row, "sessionTimes"));
        line->addWidget(textLabel(QString::fromUtf8(displayName(session.sessionType)),
                                  TextStyle::callout, TextTone::secondary, row, "sessionType"));
        line->addStretch(1);
        QLabel* words = textLabel(
            session.netWordChange ? signedFigure(*session.netWordChange) : QStringLiteral("—"),
            TextStyle::callout, TextTone::primary, row, "sessionWords");
        // Monospaced digits, so the figures line up.
        words->setFont(design::monospacedFont(design::pixelSize(TextStyle::callout)));
        line->addWidget(words);
        line->addWidget(
            textLabel(QString::fromStdString(DurationFormatter::short_(session.activeSeconds)),
                      TextStyle::callout, TextTone::secondary, row, "sessionDuration"));
        column->addWidget(row);
        column->addWidget(divider(card, 0.12));
    }
    return card;
}

QWidget* ProjectDetailView::dangerZone() {
    auto* zone = new QWidget(this);
    zone->setObjectName(QStringLiteral("dangerZone"));
    auto* row = new QHBoxLayout(zone);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    auto* remove = design::brandButton(QStringLiteral("Delete Project"), false, zone);
    remove->setObjectName(QStringLiteral("deleteProject"));
    remove->setSymbol("trash");
    remove->setDestructive(true);
    connect(remove, &QAbstractButton::clicked, this, &ProjectDetailView::confirmDelete);
    row->addWidget(remove);
    row->addStretch(1);
    return zone;
}

void ProjectDetailView::chooseFolder() {
    if (!picker_) {
        return;
    }
    const std::optional<std::filesystem::path> folder = picker_->chooseFolder(
        QStringLiteral("Select a folder whose documents should belong to this project."),
        QStringLiteral("Choose"));
    if (!folder || folder->empty()) {
        return;
    }
    model_->addFolder(*folder);
}

void ProjectDetailView::confirmDelete() {
    if (!confirmation_.isNull()) {
        return;
    }
    auto* box = new QMessageBox(this);
    confirmation_ = box;
    box->setObjectName(QStringLiteral("deleteConfirmation"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_WindowPropagation);  // the covered window's scheme
    box->setIcon(QMessageBox::Warning);
    box->setWindowModality(Qt::WindowModal);
    design::PlainText::setMessage(*box, QStringLiteral("Delete this project?"),
                                  QStringLiteral("A backup is created first. The project, its "
                                                 "documents, and its session links are removed."));
    QPushButton* remove = box->addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("confirmDelete"));
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(cancel);
    connect(remove, &QPushButton::clicked, model_, &ProjectDetailModel::deleteProject,
            Qt::QueuedConnection);
    box->open();
}

void ProjectDetailView::openEditor() {
    // Without a loaded project there is nothing to edit.
    if (!sheet_.isNull() || !model_->data().project) {
        return;
    }
    sheet_ = ProjectEditorView::openSheet(state_, model_->data().project, this);
}

}  // namespace lexmoor::app::screens
