#include "screens/work/ProjectCard.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "design/BrandButton.h"
#include "design/FocusRing.h"
#include "design/Format.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"
#include "screens/PressableAccessible.h"
#include "screens/ScreenPieces.h"

namespace lexmoor::app::screens {

using design::TextStyle;
using design::TextTone;

namespace {

constexpr qreal kCardRadius = 14;

void fitDescription(QVBoxLayout& column, QLabel& description) {
    // A squeezed layout takes from its tallest row first, and that is the ring, cut flat at top
    // and bottom. The ring keeps its size: the description has the whole lines left over, at
    // most two, and at least one, for which the margins above and below give way.
    int rows = 0;
    int spacings = -1;
    for (int i = 0; i < column.count(); ++i) {
        QLayoutItem* item = column.itemAt(i);
        if (item->spacerItem() != nullptr || item->widget() == &description) {
            continue;
        }
        rows += item->sizeHint().height();
        ++spacings;
    }
    const QMargins margins = column.contentsMargins();
    // The description's own row and the spacing before it.
    const int room = ProjectCard::kHeight - margins.top() - margins.bottom() - rows -
                     (spacings + 1) * column.spacing();
    const int line = description.fontMetrics().lineSpacing();
    const int lines = std::clamp(room / line, 1, 2);
    description.setFixedHeight(lines * line);
    const int lack = std::max(0, lines * line - room);
    column.setContentsMargins(margins.left(), std::max(0, margins.top() - lack / 2),
                              margins.right(), std::max(0, margins.bottom() - (lack - lack / 2)));
}

}  // namespace

QString lastActiveText(const ProjectCardData& card) {
    switch (card.lastActiveDay) {
        case LastActiveDay::never:
            return QStringLiteral("Never");
        case LastActiveDay::today:
            return QStringLiteral("Today");
        case LastActiveDay::yesterday:
            return QStringLiteral("Yesterday");
        case LastActiveDay::earlier:
            break;
    }
    return card.lastSessionStart ? design::Format::shortDayYear(*card.lastSessionStart)
                                 : QStringLiteral("Never");
}

ProjectCard::ProjectCard(const ProjectCardData& card, QWidget* parent)
    : GlassSurface(kCardRadius, std::nullopt, parent), projectID_(card.project.id) {
    const Project& project = card.project;
    setObjectName(QStringLiteral("projectCard"));
    setProperty("projectID", QString::fromStdString(project.id));
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // A button named by its project, to a screen reader.
    describeAsPressable<ProjectCard>();
    setAccessibleName(QString::fromStdString(project.title));
    design::FocusRing::attach(*this, *this, kCardRadius);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);

    auto* titleRow = new QHBoxLayout();
    QLabel* title = textLabel(QString::fromStdString(project.title), TextStyle::headline,
                              TextTone::primary, this, "projectTitle");
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(textLabel(QString::fromUtf8(displayName(project.type)), TextStyle::caption,
                                  TextTone::secondary, this, "projectType"));
    column->addLayout(titleRow);

    QLabel* description = nullptr;
    if (project.description && !project.description->empty()) {
        description = textLabel(QString::fromStdString(*project.description), TextStyle::caption,
                                TextTone::secondary, this, "projectDescription");
        description->setWordWrap(true);
        description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        column->addWidget(description);
    }

    auto* progressRow = new QHBoxLayout();
    progressRow->setSpacing(14);
    auto* ring = new ScaledProgressRing(cardFraction(project), 7, 0.8, 0, this);
    ring->setObjectName(QStringLiteral("projectRing"));
    progressRow->addWidget(ring, 0, Qt::AlignLeft | Qt::AlignVCenter);
    auto* figures = new QVBoxLayout();
    figures->setSpacing(3);
    figures->addStretch(1);
    figures->addWidget(
        textLabel(design::Format::counted(project.currentWordCount, QStringLiteral("word"),
                                          QStringLiteral("words")),
                  TextStyle::subheadline, TextTone::primary, this, "projectWords"));
    if (project.targetWordCount) {
        figures->addWidget(
            textLabel(QStringLiteral("of ") + design::Format::int_(*project.targetWordCount),
                      TextStyle::caption, TextTone::secondary, this, "projectTarget"));
    }
    figures->addWidget(textLabel(QString::fromUtf8(displayName(project.status)), TextStyle::caption,
                                 TextTone::secondary, this, "projectStatus"));
    figures->addStretch(1);
    progressRow->addLayout(figures, 1);
    column->addLayout(progressRow);
    column->addStretch(1);

    auto* footer = new QHBoxLayout();
    footer->setSpacing(8);
    footer->addWidget(textLabel(QStringLiteral("Last active: ") + lastActiveText(card),
                                TextStyle::caption2, TextTone::secondary, this,
                                "projectLastActive"));
    footer->addStretch(1);
    if (card.isCurrent) {
        auto* marker = new QWidget(this);
        marker->setObjectName(QStringLiteral("currentMarker"));
        auto* row = new QHBoxLayout(marker);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* seal = new QLabel(marker);
        seal->setPixmap(
            design::SymbolCatalogue::icon("checkmark.circle.fill", design::Theme::accent(), 11)
                .pixmap(11, 11));
        row->addWidget(seal);
        QLabel* text = textLabel(QStringLiteral("Current"), TextStyle::caption2,
                                 design::Theme::accent(), marker, "currentText");
        QFont font = text->font();
        font.setWeight(QFont::Medium);
        text->setFont(font);
        row->addWidget(text);
        footer->addWidget(marker);
    } else {
        design::BrandButton* button =
            design::brandButton(QStringLiteral("Set current"), false, this);
        button->setObjectName(QStringLiteral("setCurrent"));
        // Every card but the current one has it: its name says which project it makes current.
        button->setAccessibleName(QStringLiteral("Set current project ") +
                                  QString::fromStdString(project.title));
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(button, &QAbstractButton::clicked, this,
                [this] { Q_EMIT madeCurrent(projectID_); });
        setCurrent_ = button;
        footer->addWidget(button);
    }
    column->addLayout(footer);
    if (description != nullptr) {
        fitDescription(*column, *description);
    }
}

void ProjectCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT opened(projectID_);
        return;
    }
    GlassSurface::mouseReleaseEvent(event);
}

void ProjectCard::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The keypad's Enter comes with the keypad modifier, and opens as the main one does.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        Q_EMIT opened(projectID_);
        return;
    }
    GlassSurface::keyPressEvent(event);
}

}  // namespace lexmoor::app::screens
