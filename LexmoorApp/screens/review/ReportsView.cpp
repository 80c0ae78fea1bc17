#include "screens/review/ReportsView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "charts/CareerOutputChart.h"
#include "charts/ProjectComparisonCharts.h"
#include "charts/WorkBreakdownCharts.h"
#include "design/BrandHeader.h"
#include "design/DateFieldKeys.h"
#include "design/FormControls.h"
#include "design/Format.h"
#include "design/Glass.h"
#include "design/Headers.h"
#include "design/Painting.h"
#include "design/SmallViews.h"
#include "design/Stepper.h"
#include "design/Theme.h"
#include "design/WordCountField.h"
#include "model/DurationFormatter.h"
#include "screens/ScreenPieces.h"
#include "screens/review/MonthlyYearGrid.h"
#include "screens/review/ReportsModel.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::screens {

using design::TextStyle;
using design::TextTone;

namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

QString duration(double seconds) {
    return qt(DurationFormatter::short_(seconds));
}

// The year in review stands on the accent colour, fading from the top-leading corner, in
// place of the glass surface.
class YearInReviewCard final : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor top = design::Theme::accent();
        top.setAlphaF(0.22F);
        QColor bottom = design::Theme::accent();
        bottom.setAlphaF(0.05F);
        QLinearGradient fade(QPointF(rect().topLeft()), QPointF(rect().bottomRight()));
        fade.setColorAt(0, top);
        fade.setColorAt(1, bottom);
        painter.fillPath(design::continuousRoundedRect(rect(), 16), fade);
    }
};

// A card's column: no margins of its own (the card chrome pads it).
QVBoxLayout* cardColumn(QWidget& content, int spacing) {
    auto* column = new QVBoxLayout(&content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QWidget* labelled(const QString& label, QWidget* control, QWidget* parent) {
    auto* field = new QWidget(parent);
    auto* form = new QFormLayout(field);
    form->setContentsMargins(0, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    design::GlassLabeled::addRow(*form, label, control);
    return field;
}

QComboBox* projectPicker(const char* name, QWidget* parent) {
    auto* picker = new QComboBox(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker->setMinimumContentsLength(12);
    picker->addItem(QStringLiteral("Select…"), QString());
    return picker;
}

}  // namespace

std::array<ReportTile, 6> reportTiles(const PeriodStatistics& period) {
    return {{
        {QStringLiteral("Net words"), design::Format::int_(period.netWords)},
        {QStringLiteral("Active time"), duration(period.activeSeconds)},
        {QStringLiteral("Sessions"), plainInteger(period.sessions)},
        {QStringLiteral("Writing days"), plainInteger(period.writingDays)},
        {QStringLiteral("Average/day"), roundedFigure(period.averageWordsPerDay)},
        {QStringLiteral("Best day"),
         period.bestDay ? design::Format::int_(period.bestDay->words) : QStringLiteral("—")},
    }};
}

QString comparisonFigure(const std::string& label, double value) {
    if (label.find("time") != std::string::npos) {
        return duration(value);
    }
    return roundedFigure(value);
}

ReportsView::ReportsView(AppState& state, QWidget* parent)
    : ScreenView(QStringLiteral("Reports"), parent), model_(new ReportsModel(state, this)) {
    setObjectName(QStringLiteral("reportsView"));
    attach(*model_);

    auto* header = new design::BrandHeader(QStringLiteral("Reports"),
                                           QStringLiteral("Weekly, monthly and yearly summaries"),
                                           "doc.text", this);
    header->setObjectName(QStringLiteral("reportsHeader"));
    column().addWidget(header);

    auto* kindRow = new QHBoxLayout();
    kindRow->addStretch(1);
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("reportKind"));
    kind_->setAccessibleName(QStringLiteral("Report"));
    for (const ReportKind kind : kReportKinds) {
        kind_->addItem(QString::fromLatin1(reportKindTitle(kind)), static_cast<int>(kind));
    }
    design::GlassSurface* kindSurface = design::glassPicker(kind_, this);
    // Alone at the page's trailing edge: a screen reader hears it from the label tied to it.
    design::GlassLabeled::tieUnseen(*kind_, kind_->accessibleName());
    kindSurface->setFixedWidth(180);
    kindRow->addWidget(kindSurface);
    column().addLayout(kindRow);

    const CalendarContext calendar = model_->calendar();
    referenceDate_ = new QDateEdit(this);
    referenceDate_->setObjectName(QStringLiteral("referenceDate"));
    referenceDate_->setCalendarPopup(true);
    referenceDate_->setDisplayFormat(design::Format::dateFieldFormat());
    // The glass between the field and its label keeps a screen reader from finding the label.
    referenceDate_->setAccessibleName(QStringLiteral("Reference date"));
    if (const auto day = calendar.dateComponents(model_->referenceDate())) {
        referenceDate_->setDate(QDate(day->year, day->month, day->day));
    }
    // A year typed in part is refused under the field; the report keeps the day it showed.
    dateRow_ = labelled(QStringLiteral("Reference date"),
                        design::DateFieldKeys::attach(*referenceDate_)
                            .withMessage(design::glassControl(referenceDate_, this)),
                        this);
    dateRow_->setObjectName(QStringLiteral("referenceDateRow"));
    column().addWidget(dateRow_, 0, Qt::AlignLeft);

    auto* year = new design::Stepper(this);
    year_ = year;
    year_->setObjectName(QStringLiteral("reportYear"));
    year_->setRange(ReportsModel::kMinimumYear, ReportsModel::kMaximumYear);
    year->setLabel(QStringLiteral("Year:"));
    year_->setAccessibleName(QStringLiteral("Year"));
    year_->setGroupSeparatorShown(false);
    // Typed digits count once the field is left or Return is pressed, not one load per digit.
    year_->setKeyboardTracking(false);
    year_->setValue(model_->year());
    QWidget* yearGlass = design::glassControl(year_, this);
    // A typed year is read whole: "20255" or "1.5" is refused under the field, not cut short.
    yearRow_ = year->refuseOtherText(QStringLiteral("Enter a year, %1 to %2")
                                         .arg(ReportsModel::kMinimumYear)
                                         .arg(ReportsModel::kMaximumYear),
                                     false)
                   .withMessage(yearGlass);
    yearRow_->layout()->setAlignment(yearGlass, Qt::AlignLeft);
    yearRow_->setObjectName(QStringLiteral("reportYearRow"));
    column().addWidget(yearRow_, 0, Qt::AlignLeft);

    projectRow_ = new QWidget(this);
    projectRow_->setObjectName(QStringLiteral("projectRow"));
    projectRow_->setMaximumWidth(520);
    auto* projects = new QHBoxLayout(projectRow_);
    projects->setContentsMargins(0, 0, 0, 0);
    projects->setSpacing(16);
    firstProject_ = projectPicker("firstProject", this);
    secondProject_ = projectPicker("secondProject", this);
    projects->addWidget(labelled(QStringLiteral("Project A"),
                                 design::glassPicker(firstProject_, projectRow_), projectRow_));
    projects->addWidget(labelled(QStringLiteral("Project B"),
                                 design::glassPicker(secondProject_, projectRow_), projectRow_));
    column().addWidget(projectRow_);

    reportArea_ = new QVBoxLayout();
    reportArea_->setSpacing(20);
    column().addLayout(reportArea_);
    historyArea_ = new QVBoxLayout();
    historyArea_->setSpacing(20);
    column().addLayout(historyArea_);
    column().addStretch(1);
    showControls();

    connect(kind_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            model_->setKind(static_cast<ReportKind>(kind_->itemData(index).toInt()));
            showControls();
        }
    });
    connect(referenceDate_, &QDateEdit::dateChanged, this, [this](QDate day) {
        if (const auto start =
                model_->calendar().dateFromComponents(day.year(), day.month(), day.day())) {
            model_->setReferenceDate(*start);
        }
    });
    connect(year_, &QSpinBox::valueChanged, this, [this](int value) { model_->setYear(value); });
    connect(firstProject_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            model_->setFirstProject(firstProject_->itemData(index).toString().toStdString());
        }
    });
    connect(secondProject_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            model_->setSecondProject(secondProject_->itemData(index).toString().toStdString());
        }
    });
}

ReportsView::~ReportsView() {
    detachControls();
}

void ReportsView::showControls() {
    const ReportKind kind = model_->kind();
    dateRow_->setVisible(kind == ReportKind::weekly || kind == ReportKind::monthly);
    yearRow_->setVisible(kind == ReportKind::yearly || kind == ReportKind::yearInReview);
    projectRow_->setVisible(kind == ReportKind::comparison);
}

void ReportsView::fillProjectPickers() {
    const std::vector<PickerChoice>& choices = model_->data().projects;
    const auto fill = [&choices](QComboBox& picker, const std::string& selected) {
        const QSignalBlocker quiet(picker);
        // Refilled only when the projects changed, so a reload leaves an open list alone.
        bool same = picker.count() == static_cast<int>(choices.size()) + 1;
        for (std::size_t index = 0; same && index < choices.size(); ++index) {
            const int item = static_cast<int>(index) + 1;
            same = picker.itemText(item) == qt(choices[index].title) &&
                   picker.itemData(item).toString() == qt(choices[index].id);
        }
        if (!same) {
            picker.clear();
            picker.addItem(QStringLiteral("Select…"), QString());
            for (const PickerChoice& choice : choices) {
                picker.addItem(qt(choice.title), qt(choice.id));
            }
        }
        // A chosen project that is gone selects nothing, as the model still holds its id.
        picker.setCurrentIndex(picker.findData(qt(selected)));
    };
    fill(*firstProject_, model_->firstProject());
    fill(*secondProject_, model_->secondProject());
}

void ReportsView::render() {
    showControls();
    fillProjectPickers();
    views::clearLayout(*reportArea_);
    const ReportsData& data = model_->data();
    switch (data.kind) {
        case ReportKind::weekly:
        case ReportKind::monthly:
        case ReportKind::yearly:
            if (data.report) {
                reportArea_->addWidget(reportCard(this));
            }
            break;
        case ReportKind::yearInReview:
            if (data.report) {
                reportArea_->addWidget(yearInReviewCard(this));
            }
            break;
        case ReportKind::comparison:
            if (QWidget* card = comparisonCard(this)) {
                reportArea_->addWidget(card);
            }
            break;
    }
    if (data.historyGeneration != shownHistory_) {
        renderHistory();
    }
}

QWidget* ReportsView::reportCard(QWidget* parent) const {
    const WritingReport& report = *model_->data().report;
    auto* content = new QWidget(parent);
    QVBoxLayout* column = cardColumn(*content, 14);
    column->addWidget(new design::SectionHeader(qt(report.title), qt(report.subtitle), content));
    auto* tiles = new QGridLayout();
    tiles->setSpacing(12);
    const std::array<ReportTile, 6> figures = reportTiles(report.period);
    for (std::size_t index = 0; index < figures.size(); ++index) {
        auto* tile = new design::MetricTile(figures[index].title, figures[index].value,
                                            std::nullopt, content);
        tile->setObjectName(QStringLiteral("reportTile"));
        tile->setProperty("tileTitle", figures[index].title);
        tiles->addWidget(tile, static_cast<int>(index / 3), static_cast<int>(index % 3));
    }
    for (int column = 0; column < 3; ++column) {
        tiles->setColumnStretch(column, 1);
        tiles->setColumnMinimumWidth(column, 10);
    }
    column->addLayout(tiles);
    design::CardFrame* card = design::cardStyle(content, parent);
    card->setObjectName(QStringLiteral("reportCard"));
    return card;
}

QWidget* ReportsView::yearInReviewCard(QWidget* parent) const {
    const WritingReport& report = *model_->data().report;
    auto* card = new YearInReviewCard(parent);
    card->setObjectName(QStringLiteral("yearInReviewCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(16);
    QLabel* title =
        textLabel(qt(report.title), TextStyle::title, TextTone::primary, card, "yearInReviewTitle");
    QFont bold = design::font(TextStyle::title);
    bold.setBold(true);
    title->setFont(bold);
    title->setWordWrap(true);
    column->addWidget(title);
    for (const std::string& line : report.highlights) {
        QLabel* highlight =
            textLabel(qt(line), TextStyle::title3, TextTone::primary, card, "yearInReviewLine");
        highlight->setWordWrap(true);
        column->addWidget(highlight);
    }
    return card;
}

QWidget* ReportsView::comparisonCard(QWidget* parent) const {
    const ReportsData& data = model_->data();
    if (data.comparisonPrompt) {
        auto* content = new QWidget(parent);
        cardColumn(*content, 0)
            ->addWidget(textLabel(QStringLiteral("Choose two different projects to compare."),
                                  TextStyle::body, TextTone::secondary, content,
                                  "comparisonPrompt"));
        design::CardFrame* card = design::cardStyle(content, parent);
        card->setObjectName(QStringLiteral("comparisonPromptCard"));
        return card;
    }
    if (!data.comparison) {
        return nullptr;
    }
    const ProjectComparisonData& comparison = *data.comparison;
    auto* content = new QWidget(parent);
    QVBoxLayout* column = cardColumn(*content, 12);
    column->addWidget(new design::SectionHeader(
        qt(comparison.first.title) + QStringLiteral(" vs ") + qt(comparison.second.title),
        QString(), content));

    auto* bars = new charts::ProjectComparisonChart(content);
    bars->setObjectName(QStringLiteral("comparisonChart"));
    bars->setData(
        {{qt(comparison.first.title), static_cast<double>(comparison.first.currentWordCount)},
         {qt(comparison.second.title), static_cast<double>(comparison.second.currentWordCount)}},
        false);
    bars->setHeight(160);
    column->addWidget(bars);

    auto* effort = new charts::PhaseEffortChart(content);
    effort->setObjectName(QStringLiteral("phaseEffortChart"));
    effort->setEfforts(comparison.efforts);
    column->addWidget(effort);

    for (const StatComparison& row : comparison.rows) {
        auto* line = new QHBoxLayout();
        line->setSpacing(0);
        line->addWidget(textLabel(qt(row.label), TextStyle::callout, TextTone::secondary, content,
                                  "comparisonLabel"));
        line->addStretch(1);
        QLabel* current = textLabel(comparisonFigure(row.label, row.current), TextStyle::callout,
                                    TextTone::primary, content, "comparisonCurrent");
        QLabel* previous = textLabel(comparisonFigure(row.label, row.previous), TextStyle::callout,
                                     TextTone::secondary, content, "comparisonPrevious");
        for (QLabel* figure : {current, previous}) {
            figure->setFixedWidth(100);
            figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            line->addWidget(figure);
        }
        column->addLayout(line);
        QFrame* rule = divider(content, 0.12);
        rule->setObjectName(QStringLiteral("comparisonDivider"));
        column->addWidget(rule);
    }
    design::CardFrame* card = design::cardStyle(content, parent);
    card->setObjectName(QStringLiteral("comparisonCard"));
    return card;
}

void ReportsView::renderHistory() {
    const ReportsData& data = model_->data();
    shownHistory_ = data.historyGeneration;
    views::clearLayout(*historyArea_);
    grid_ = nullptr;

    const auto historyCard = [this](const QString& title, const QString& subtitle, QWidget* body,
                                    Qt::Alignment alignment, const char* name) {
        auto* content = new QWidget(this);
        QVBoxLayout* column = cardColumn(*content, 12);
        column->addWidget(new design::SectionHeader(title, subtitle, content));
        if (body != nullptr) {
            body->setParent(content);
            column->addWidget(body, 0, alignment);
        } else {
            column->addWidget(textLabel(QStringLiteral("No history yet."), TextStyle::body,
                                        TextTone::secondary, content, "noHistory"));
        }
        design::CardFrame* card = design::cardStyle(content, this);
        card->setObjectName(QString::fromLatin1(name));
        historyArea_->addWidget(card);
    };

    if (!data.monthlyCells.empty()) {
        grid_ = new MonthlyYearGrid(data.monthlyCells, this);
    }
    historyCard(QStringLiteral("Output by month"), QStringLiteral("Net words"), grid_,
                Qt::AlignLeft, "outputByMonthCard");

    charts::CareerOutputChart* career = nullptr;
    if (!data.careerOutput.empty()) {
        career = new charts::CareerOutputChart(this);
        career->setObjectName(QStringLiteral("careerOutputChart"));
        career->setData(data.careerOutput);
        career->setHeight(220);
    }
    historyCard(QStringLiteral("Career output"), QStringLiteral("By year and project type"), career,
                Qt::Alignment(), "careerOutputCard");
}

}  // namespace lexmoor::app::screens
