#include "screens/writing/SessionsView.h"

#include <QAbstractTableModel>
#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "design/BrandButton.h"
#include "design/BrandHeader.h"
#include "design/BrandedSheet.h"
#include "design/FocusRing.h"
#include "design/FormControls.h"
#include "design/Format.h"
#include "design/Glass.h"
#include "design/PaletteFollowing.h"
#include "design/SmallViews.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "model/DurationFormatter.h"
#include "model/SessionType.h"
#include "screens/ScreenPieces.h"
#include "screens/writing/ManualEntryView.h"
#include "screens/writing/SessionDetailView.h"
#include "screens/writing/SessionListModel.h"

namespace lexmoor::app::screens {

using design::TextStyle;
using design::TextTone;
using design::Theme;

namespace {

// The space between columns, split on both sides of every cell.
constexpr int kColumnSpacing = 12;
constexpr int kRowHeight = 30;
// The corner of the keyboard's ring round a row or its bin.
constexpr qreal kRowRingRadius = 6;
// What a line edit keeps between its edges and its text, with a point to spare.
constexpr int kSearchTextInset = 12;
// Losses of words, in the system's orange.
const QColor kOrange(255, 149, 0);

struct ColumnSpec {
    const char* title;
    int width;
    bool stretches;
    Qt::Alignment alignment;
};

constexpr std::array<ColumnSpec, SessionsView::columnCount> kColumns{{
    {"Date", 110, false, Qt::AlignLeft},
    {"Time", 110, true, Qt::AlignLeft},
    {"Project", 110, true, Qt::AlignLeft},
    {"Application", 110, true, Qt::AlignLeft},
    {"Type", 96, false, Qt::AlignLeft},
    {"Active", 70, false, Qt::AlignRight},
    {"Net", 70, false, Qt::AlignRight},
    {"WPM", 55, false, Qt::AlignRight},
    {"", 24, false, Qt::AlignHCenter},
}};

// The widest start and end time this locale writes, in the cells' font: the time column is
// never narrower, so a range is never cut short.
int timeRangeWidth() {
    const QFontMetrics metrics(design::font(TextStyle::callout));
    int widest = 0;
    // Every hour of a day, at :58:58, ending eleven hours later: two-digit hours and both
    // halves of a twelve-hour clock.
    constexpr double kStart = 1'700'000'000 + 58 * 60 + 58;
    for (int hour = 0; hour < 24; ++hour) {
        const Date start(kStart + hour * 3600.0);
        widest = std::max(
            widest, metrics.horizontalAdvance(design::Format::timeRange(
                        start, std::optional<Date>(Date(start.secondsSince1970() + 39'600)))));
    }
    return widest + 2;
}

// Whether the session's times name a second day, which makes them longer than a day's range.
bool endsOnAnotherDay(const Session& session) {
    return session.endedAt && design::Format::localDateTime(session.startedAt).date() !=
                                  design::Format::localDateTime(*session.endedAt).date();
}

QString orDash(const std::optional<std::string>& text) {
    return text ? QString::fromStdString(*text) : QStringLiteral("—");
}

}  // namespace

design::Confirmation sessionDeleteConfirmation(const Session& session,
                                               const std::optional<std::string>& projectName,
                                               QWidget* parent) {
    // The row's words for the day and the time, so the session reads as the list shows it.
    QString subject = design::Format::sessionSpan(session.startedAt, session.endedAt);
    if (!session.projectID) {
        subject += QStringLiteral(" · Unassigned");
    } else if (projectName && !projectName->empty()) {
        subject += QStringLiteral(" · ") + QString::fromStdString(*projectName);
    }
    design::Confirmation confirmation = design::makeConfirmation(
        {.question = QStringLiteral("Delete this session?"),
         .subject = subject,
         .message = QStringLiteral("This permanently removes the session and rebuilds daily "
                                   "statistics. This cannot be undone."),
         .action = QStringLiteral("Delete")},
        "trash", parent);
    confirmation.sheet->setObjectName(QStringLiteral("deleteSessionConfirmation"));
    confirmation.confirm->setObjectName(QStringLiteral("confirmDelete"));
    return confirmation;
}

QString sessionNetText(const std::optional<std::int64_t>& net) {
    if (!net) {
        return QStringLiteral("—");
    }
    const QString grouped = design::Format::int_(*net);
    return *net >= 0 ? QLatin1Char('+') + grouped : grouped;
}

QString sessionWPMText(const Session& session) {
    if (!(session.activeSeconds > 0) || !session.netWordChange) {
        return QStringLiteral("—");
    }
    const double perMinute =
        static_cast<double>(*session.netWordChange) / (session.activeSeconds / 60.0);
    return design::Format::decimal(perMinute, 1);
}

// The table's rows over the list model's last load; the hovered and selected rows and the
// trash button are the delegate's.
class SessionTableItems final : public QAbstractTableModel {
  public:
    explicit SessionTableItems(const SessionListModel& model, QObject* parent)
        : QAbstractTableModel(parent), model_(model) {}

    void reload() {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(model_.data().sessions.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : SessionsView::columnCount;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount({})) {
            return {};
        }
        const Session& session = model_.data().sessions[static_cast<std::size_t>(index.row())];
        const int column = index.column();
        switch (role) {
            case Qt::DisplayRole:
                return text(session, column);
            case Qt::TextAlignmentRole:
                return static_cast<int>(kColumns[static_cast<std::size_t>(column)].alignment |
                                        Qt::AlignVCenter);
            case Qt::ForegroundRole:
                if (column == SessionsView::net && session.netWordChange &&
                    *session.netWordChange < 0) {
                    return kOrange;
                }
                return {};
            case Qt::ToolTipRole:
                if (column == SessionsView::remove) {
                    return binName(session);
                }
                // Such a range may be cut short where the table is narrow.
                if (column == SessionsView::time && endsOnAnotherDay(session)) {
                    return text(session, column);
                }
                return {};
            case Qt::AccessibleTextRole:
                return spoken(session, column);
            case Qt::UserRole:
                return QString::fromStdString(session.id);
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= SessionsView::columnCount) {
            return {};
        }
        const ColumnSpec& spec = kColumns[static_cast<std::size_t>(section)];
        switch (role) {
            case Qt::DisplayRole:
                return QString::fromLatin1(spec.title);
            case Qt::TextAlignmentRole:
                return static_cast<int>(spec.alignment | Qt::AlignVCenter);
            default:
                return {};
        }
    }

  private:
    // A screen reader reads a whole row cell by cell without the column headers the table
    // gives it (Orca adds one only when the column changes within a row), so each cell says its
    // column and then what it shows ("Project, Harbour Lights"):
    // heard once, never its neighbours'. An empty cell says "none" where the dash shows; the
    // bin, which shows no text, says its tooltip's words.
    QString spoken(const Session& session, int column) const {
        if (column == SessionsView::remove) {
            return binName(session);
        }
        const QString shown = text(session, column);
        return QString::fromLatin1(kColumns[static_cast<std::size_t>(column)].title) +
               QStringLiteral(", ") +
               (shown.isEmpty() || shown == QStringLiteral("—") ? QStringLiteral("none") : shown);
    }

    // Every row has a bin: its name says which session it deletes, by what the row shows (its
    // project, else its application, and its span), as the question before deleting names it.
    QString binName(const Session& session) const {
        QString name = QStringLiteral("Delete session ");
        const std::optional<std::string> project = model_.projectName(session);
        const std::optional<std::string> owner =
            project && !project->empty() ? project : model_.applicationName(session);
        if (owner && !owner->empty()) {
            name += QString::fromStdString(*owner) + QLatin1Char(' ');
        }
        return name + design::Format::sessionSpan(session.startedAt, session.endedAt);
    }

    QString text(const Session& session, int column) const {
        switch (column) {
            case SessionsView::date:
                return design::Format::shortDayYear(session.startedAt);
            case SessionsView::time:
                return design::Format::sessionTimes(session.startedAt, session.endedAt);
            case SessionsView::project:
                return orDash(model_.projectName(session));
            case SessionsView::application:
                return orDash(model_.applicationName(session));
            case SessionsView::type:
                return QString::fromUtf8(displayName(session.sessionType));
            case SessionsView::active:
                return QString::fromStdString(DurationFormatter::short_(session.activeSeconds));
            case SessionsView::net:
                return sessionNetText(session.netWordChange);
            case SessionsView::wpm:
                return sessionWPMText(session);
            default:
                return {};
        }
    }

    const SessionListModel& model_;
};

namespace {

// Paints a row: its fill (selected, else hovered), its cells inset by half the column
// spacing, a hairline below, and the trash button on the hovered row and on the row the keys
// stand on while they drive the table (its ring shows). A click makes its row current too, but
// a bin left on it after the pointer goes would be a second bin beside the hovered row's.
class SessionRowDelegate final : public QStyledItemDelegate {
  public:
    SessionRowDelegate(const std::optional<std::string>& hovered,
                       const std::optional<std::string>& selection, QObject* parent)
        : QStyledItemDelegate(parent), hovered_(hovered), selection_(selection) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QPalette& palette = option.palette;
        const std::string id = index.data(Qt::UserRole).toString().toStdString();
        const bool hovered = hovered_ == id;
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        const bool keyed = view != nullptr && view->currentIndex().row() == index.row() &&
                           design::showsFocusRing(*view);
        painter->save();
        if (selection_ == id) {
            QColor fill = Theme::accent();
            fill.setAlphaF(0.12f);
            painter->fillRect(option.rect, fill);
        } else if (hovered) {
            painter->fillRect(option.rect, Theme::primary(palette, 0.04));
        }
        painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1),
                          Theme::primary(palette, 0.08));
        const QRect cell = option.rect.adjusted(kColumnSpacing / 2, 0, -kColumnSpacing / 2, 0);
        if (index.column() == SessionsView::remove) {
            if (hovered || keyed) {
                const int side = 14;
                const QRect box(cell.center().x() - side / 2 + 1, cell.center().y() - side / 2 + 1,
                                side, side);
                design::SymbolCatalogue::paint(*painter, "trash", box,
                                               Theme::secondaryText(palette));
            }
            painter->restore();
            return;
        }
        const QVariant foreground = index.data(Qt::ForegroundRole);
        QColor colour = foreground.isValid()
                            ? foreground.value<QColor>()
                            : (index.column() == SessionsView::time ? Theme::secondaryText(palette)
                                                                    : Theme::primaryText(palette));
        const QFont font = design::font(TextStyle::callout);
        painter->setFont(font);
        painter->setPen(colour);
        const auto alignment =
            Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) | Qt::AlignVCenter;
        const QString text = QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(),
                                                           Qt::ElideRight, cell.width());
        painter->drawText(cell, static_cast<int>(alignment), text);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return {kColumns[static_cast<std::size_t>(index.column())].width + kColumnSpacing,
                kRowHeight};
    }

  private:
    const std::optional<std::string>& hovered_;
    const std::optional<std::string>& selection_;
};

// The rows take the keys as a list's do: Up and Down, Home, End and the page keys go along the
// rows, Right onto the row's bin and Left back; Tab leaves the table. The keyboard's ring goes
// round the current row (its cells, the bin left out) or round its bin.
class SessionTable final : public QTableView {
  public:
    using QTableView::QTableView;

    // What the ring goes round, in the viewport; empty without a current row.
    QRect ringRect() const {
        const QModelIndex current = currentIndex();
        if (!current.isValid()) {
            return {};
        }
        if (current.column() == SessionsView::remove) {
            return visualRect(current);
        }
        const QRect first = visualRect(model()->index(current.row(), SessionsView::date));
        const QRect last = visualRect(model()->index(current.row(), SessionsView::wpm));
        return first.united(last);
    }

  protected:
    void reportFocusOnCurrentCell() {
        const QModelIndex current = currentIndex();
        if (!hasFocus() || !current.isValid() || !QAccessible::isActive()) {
            return;
        }
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
        QAccessibleTableInterface* cells = table != nullptr ? table->tableInterface() : nullptr;
        QAccessibleInterface* cell =
            cells != nullptr ? cells->cellAt(current.row(), current.column()) : nullptr;
        if (cell == nullptr) {
            return;
        }
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(table->indexOfChild(cell));
        QAccessible::updateAccessibility(&focus);
    }

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        const QModelIndex current = currentIndex();
        const int rows = model()->rowCount();
        if (rows == 0) {
            return {};
        }
        const int column = current.isValid() && current.column() == SessionsView::remove
                               ? SessionsView::remove
                               : SessionsView::date;
        switch (action) {
            case MoveLeft:
            case MoveRight:
                return current.isValid() ? model()->index(current.row(), action == MoveRight
                                                                             ? SessionsView::remove
                                                                             : SessionsView::date)
                                         : current;
            case MoveHome:
                return model()->index(0, column);
            case MoveEnd:
                return model()->index(rows - 1, column);
            default: {
                const QModelIndex moved = QTableView::moveCursor(action, modifiers);
                return moved.isValid() ? model()->index(moved.row(), column) : moved;
            }
        }
    }

    // The ring and the bin span more than the cells Qt repaints for a move or a focus change.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QTableView::currentChanged(current, previous);
        viewport()->update();
    }
    void focusInEvent(QFocusEvent* event) override {
        QTableView::focusInEvent(event);
        viewport()->update();
        // The view reports a cell only when the current one moves while it has the focus; on
        // arrival the toolkit reports the table itself, once this handler has returned. The
        // cell's report comes after it, so a screen reader says the row, not "table".
        QMetaObject::invokeMethod(
            this, [this] { reportFocusOnCurrentCell(); }, Qt::QueuedConnection);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QTableView::focusOutEvent(event);
        viewport()->update();
    }

    void paintEvent(QPaintEvent* event) override {
        QTableView::paintEvent(event);
        const QRect ring = ringRect();
        if (ring.isEmpty() || !design::showsFocusRing(*this)) {
            return;
        }
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        design::paintFocusRing(painter, ring, kRowRingRadius, palette());
    }
};

// The column titles in the secondary text colour of the palette in force, on no fill of
// their own, each inset by half the column spacing like the cells below it.
class SessionTableHeader final : public QHeaderView {
  public:
    explicit SessionTableHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        viewport()->setAutoFillBackground(false);
    }

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!rect.isValid() || model() == nullptr) {
            return;
        }
        const QRect cell = rect.adjusted(kColumnSpacing / 2, 0, -kColumnSpacing / 2, 0);
        const auto alignment =
            Qt::Alignment(
                model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole).toInt()) |
            Qt::AlignVCenter;
        const QString text = fontMetrics().elidedText(
            model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString(),
            Qt::ElideRight, cell.width());
        painter->save();
        painter->setFont(font());
        painter->setPen(Theme::secondaryText(palette()));
        painter->drawText(cell, static_cast<int>(alignment), text);
        painter->restore();
    }
    QSize sectionSizeFromContents(int logicalIndex) const override {
        // The text and 8 px above and below it.
        return {sectionSize(logicalIndex), fontMetrics().height() + 16};
    }
};

}  // namespace

SessionsView::SessionsView(AppState& state, QWidget* parent)
    : ScreenView(QStringLiteral("Sessions"), parent),
      state_(state),
      model_(new SessionListModel(state, this)) {
    setObjectName(QStringLiteral("sessionsView"));
    attach(*model_);

    add_ = design::brandButton(QStringLiteral("Add Entry"), true, this);
    add_->setSymbol("plus");
    add_->setObjectName(QStringLiteral("addEntry"));
    connect(add_, &QAbstractButton::clicked, this, &SessionsView::openManualEntry);
    addToolbarTrailing(add_);

    column().setSpacing(0);
    column().addWidget(new design::BrandHeader(QStringLiteral("Sessions"),
                                               QStringLiteral("Every recorded writing session"),
                                               "list.bullet.rectangle", this));
    column().addSpacing(12);
    column().addWidget(buildFilterBar());
    column().addSpacing(12);
    QFrame* line = divider(this, 0.12);
    line->setFixedHeight(1);
    column().addWidget(line);

    // A plain holder with a stacking layout rather than a stacked widget, which a screen reader
    // names "layered pane" before the table each time the focus comes in from the filters.
    auto* stackHolder = new QWidget(this);
    stack_ = new QStackedLayout(stackHolder);
    items_ = new SessionTableItems(*model_, this);
    table_ = new SessionTable(stackHolder);
    table_->setObjectName(QStringLiteral("sessionTable"));
    table_->setAccessibleName(QStringLiteral("Sessions"));
    table_->setModel(items_);
    table_->setItemDelegate(new SessionRowDelegate(hovered_, selection_, table_));
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);
    table_->setShowGrid(false);
    table_->setFrameShape(QFrame::NoFrame);
    table_->setWordWrap(false);
    table_->setMouseTracking(true);
    table_->viewport()->setMouseTracking(true);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    // No fill of its own, and no style sheet: one would fix the palette it was polished with,
    // leaving the rows the old scheme's after a switch between light and dark.
    table_->viewport()->setAutoFillBackground(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* header = new SessionTableHeader(table_);
    table_->setHorizontalHeader(header);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setMinimumSectionSize(kColumns[remove].width + kColumnSpacing);
    QFont captionFont = design::font(TextStyle::caption);
    captionFont.setWeight(QFont::DemiBold);
    header->setFont(captionFont);
    for (int section = 0; section < columnCount; ++section) {
        const ColumnSpec& spec = kColumns[static_cast<std::size_t>(section)];
        int width = spec.width;
        QHeaderView::ResizeMode mode = spec.stretches ? QHeaderView::Stretch : QHeaderView::Fixed;
        if (section == time) {
            // Sized to the longest range instead of sharing the spare width evenly with the
            // project and application, which can give way to an ellipsis.
            width = std::max(width, timeRangeWidth());
            mode = QHeaderView::Fixed;
            sameDayTimeWidth_ = width;
        } else {
            otherColumnsWidth_ += width + kColumnSpacing;
        }
        header->setSectionResizeMode(section, mode);
        header->resizeSection(section, width + kColumnSpacing);
    }
    // Stretching columns never shrink below their width: the table keeps them all, with the
    // time column as wide as a day's range.
    table_->setMinimumWidth(otherColumnsWidth_ + sameDayTimeWidth_ + kColumnSpacing);
    measureTimeColumn();
    table_->setMinimumHeight(240);
    table_->viewport()->installEventFilter(this);
    table_->installEventFilter(this);
    stack_->addWidget(table_);

    auto* empty = new design::EmptyStateView(
        QStringLiteral("No sessions found"),
        QStringLiteral("Adjust the filters, or start writing to record a session."),
        "list.bullet.rectangle", stackHolder);
    empty->setObjectName(QStringLiteral("sessionsEmpty"));
    empty->setMinimumHeight(260);
    stack_->addWidget(empty);
    column().addWidget(stackHolder, 1);

    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                const Session* session = sessionAt(current.row());
                keyed_ = session ? std::optional<std::string>(session->id) : std::nullopt;
                keyedRow_ = current.row();
                keyedColumn_ = current.column() == remove ? remove : date;
            });
    connect(table_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        const Session* session = sessionAt(index.row());
        if (session == nullptr) {
            return;
        }
        if (index.column() == remove && hovered_ == session->id) {
            requestDelete(index.row());
            return;
        }
        selection_ = session->id;
        table_->viewport()->update();
    });
    connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() != remove) {
            openDetail(index.row());
        }
    });
    connect(table_, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        const QModelIndex index = table_->indexAt(position);
        if (index.isValid()) {
            openContextMenu(index.row(), table_->viewport()->mapToGlobal(position));
        }
    });
    syncFilterControls();
}

SessionsView::~SessionsView() = default;

QWidget* SessionsView::buildFilterBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("sessionFilterBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(12);

    auto* magnifier = new QLabel(bar);
    design::setSymbol(*magnifier, "magnifyingglass", Theme::secondaryText, 14);
    row->addWidget(magnifier);

    search_ = new QLineEdit(bar);
    search_->setObjectName(QStringLiteral("sessionSearch"));
    search_->setPlaceholderText(QStringLiteral("Search notes and types"));
    // A placeholder is no name to a screen reader.
    search_->setAccessibleName(search_->placeholderText());
    // The whole hint shows, whatever share of the spare width the row leaves the field.
    search_->setMinimumWidth(search_->fontMetrics().horizontalAdvance(search_->placeholderText()) +
                             kSearchTextInset);
    design::GlassSurface* searchSurface = design::glassField(search_, bar);
    searchSurface->setMaximumWidth(240);
    row->addWidget(searchSurface, 1);
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_->setSearchText(text.toStdString());
        syncFilterControls();
    });

    projectPicker_ = new QComboBox(bar);
    projectPicker_->setObjectName(QStringLiteral("sessionProjectPicker"));
    projectPicker_->setAccessibleName(QStringLiteral("Project"));
    design::GlassSurface* projectSurface = design::glassPicker(projectPicker_, bar);
    // A picker's name is its value on this desktop: an unseen label says what it filters.
    design::GlassLabeled::tieUnseen(*projectPicker_, QStringLiteral("Project"));
    projectSurface->setFixedWidth(170);
    row->addWidget(projectSurface);
    connect(projectPicker_, &QComboBox::activated, this, [this] {
        const QString id = projectPicker_->currentData().toString();
        model_->setProjectID(id == QLatin1String("all")
                                 ? std::nullopt
                                 : std::optional<std::string>(id.toStdString()));
        syncFilterControls();
    });

    applicationPicker_ = new QComboBox(bar);
    applicationPicker_->setObjectName(QStringLiteral("sessionApplicationPicker"));
    applicationPicker_->setAccessibleName(QStringLiteral("Application"));
    design::GlassSurface* applicationSurface = design::glassPicker(applicationPicker_, bar);
    design::GlassLabeled::tieUnseen(*applicationPicker_, QStringLiteral("Application"));
    applicationSurface->setFixedWidth(150);
    row->addWidget(applicationSurface);
    connect(applicationPicker_, &QComboBox::activated, this, [this] {
        const QString id = applicationPicker_->currentData().toString();
        model_->setApplicationID(id == QLatin1String("all")
                                     ? std::nullopt
                                     : std::optional<std::string>(id.toStdString()));
        syncFilterControls();
    });

    typePicker_ = new QComboBox(bar);
    typePicker_->setObjectName(QStringLiteral("sessionTypePicker"));
    typePicker_->setAccessibleName(QStringLiteral("Type"));
    typePicker_->addItem(QStringLiteral("All types"), static_cast<int>(SessionType::unknown));
    for (const auto& entry : EnumTable<SessionType>::entries) {
        if (entry.value != SessionType::unknown) {
            typePicker_->addItem(QString::fromUtf8(entry.display), static_cast<int>(entry.value));
        }
    }
    design::GlassSurface* typeSurface = design::glassPicker(typePicker_, bar);
    design::GlassLabeled::tieUnseen(*typePicker_, QStringLiteral("Type"));
    typeSurface->setFixedWidth(130);
    row->addWidget(typeSurface);
    connect(typePicker_, &QComboBox::activated, this, [this] {
        model_->setSessionType(static_cast<SessionType>(typePicker_->currentData().toInt()));
        syncFilterControls();
    });

    row->addStretch(1);
    clear_ = design::brandButton(QStringLiteral("Clear"), false, bar);
    clear_->setObjectName(QStringLiteral("clearFilter"));
    // Transparent rather than hidden, so the row never shifts.
    clearEffect_ = new QGraphicsOpacityEffect(clear_);
    clear_->setGraphicsEffect(clearEffect_);
    connect(clear_, &QAbstractButton::clicked, this, [this] {
        model_->clearFilter();
        search_->clear();
        syncFilterControls();
    });
    row->addWidget(clear_);
    return bar;
}

qreal SessionsView::clearOpacity() const {
    return clearEffect_->opacity();
}

bool SessionsView::showsEmptyState() const {
    return stack_->currentWidget() != table_;
}

void SessionsView::syncFilterControls() {
    const bool empty = model_->isFilterEmpty();
    clearEffect_->setOpacity(empty ? 0.0 : 1.0);
    clear_->setEnabled(!empty);
    const SessionFilter& filter = model_->filter();
    const auto select = [](QComboBox& picker, const QVariant& value) {
        const int index = picker.findData(value);
        picker.setCurrentIndex(index < 0 ? 0 : index);
    };
    const QSignalBlocker projectBlock(projectPicker_);
    const QSignalBlocker applicationBlock(applicationPicker_);
    const QSignalBlocker typeBlock(typePicker_);
    select(*projectPicker_, QString::fromStdString(filter.projectID.value_or("all")));
    select(*applicationPicker_, QString::fromStdString(filter.applicationID.value_or("all")));
    select(*typePicker_, static_cast<int>(filter.sessionType.value_or(SessionType::unknown)));
}

void SessionsView::fillPickers() {
    const QSignalBlocker projectBlock(projectPicker_);
    const QSignalBlocker applicationBlock(applicationPicker_);
    projectPicker_->clear();
    projectPicker_->addItem(QStringLiteral("All projects"), QStringLiteral("all"));
    for (const PickerChoice& choice : model_->data().projects) {
        projectPicker_->addItem(QString::fromStdString(choice.title),
                                QString::fromStdString(choice.id));
    }
    applicationPicker_->clear();
    applicationPicker_->addItem(QStringLiteral("All apps"), QStringLiteral("all"));
    for (const PickerChoice& choice : model_->data().applications) {
        applicationPicker_->addItem(QString::fromStdString(choice.title),
                                    QString::fromStdString(choice.id));
    }
}

void SessionsView::render() {
    // The rows the keys stood on, read before the new load's rows replace them in the table.
    const std::optional<std::string> keyedID = keyed_;
    const int keyedRow = keyedRow_;
    const int keyedColumn = keyedColumn_;
    items_->reload();
    measureTimeColumn();
    fillPickers();
    syncFilterControls();
    const auto& sessions = model_->data().sessions;
    stack_->setCurrentIndex(sessions.empty() ? 1 : 0);
    if (keyedID && !sessions.empty()) {
        // The same session, else the row that took its place (the last when it was the last).
        int row = std::min(keyedRow, static_cast<int>(sessions.size()) - 1);
        for (std::size_t index = 0; index < sessions.size(); ++index) {
            if (sessions[index].id == *keyedID) {
                row = static_cast<int>(index);
                break;
            }
        }
        table_->selectionModel()->setCurrentIndex(items_->index(row, keyedColumn),
                                                  QItemSelectionModel::NoUpdate);
    }
    if (const std::optional<std::string> added = std::exchange(arriving_, std::nullopt)) {
        const auto found = std::find_if(sessions.begin(), sessions.end(),
                                        [&added](const Session& row) { return row.id == *added; });
        if (found == sessions.end()) {
            design::speakNotice(*this, QStringLiteral("Session added"));
            return;
        }
        const QModelIndex row = items_->index(static_cast<int>(found - sessions.begin()), date);
        table_->selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
        table_->scrollTo(row);
        table_->setFocus(Qt::OtherFocusReason);
    }
}

void SessionsView::measureTimeColumn() {
    // A range whose end falls on another day names that day too: the column would widen for
    // the rows that have one rather than cut them short, and keeps its width for a day's range.
    int width = sameDayTimeWidth_;
    const QFontMetrics metrics(design::font(TextStyle::callout));
    for (const Session& session : model_->data().sessions) {
        if (endsOnAnotherDay(session)) {
            width = std::max(width, metrics.horizontalAdvance(design::Format::sessionTimes(
                                        session.startedAt, session.endedAt)) +
                                        2);
        }
    }
    wantedTimeWidth_ = width;
    fitTimeColumn();
}

void SessionsView::fitTimeColumn() {
    // Only as far as the project and application give way down to their own widths: a wider
    // time column would push the table, and its bins, past the page's margin. A range cut
    // short then ends in an ellipsis, and its tooltip and a screen reader say it whole.
    const int room = table_->viewport()->width() - otherColumnsWidth_ - kColumnSpacing;
    const int width = std::max(sameDayTimeWidth_, std::min(wantedTimeWidth_, room));
    if (table_->horizontalHeader()->sectionSize(time) != width + kColumnSpacing) {
        table_->horizontalHeader()->resizeSection(time, width + kColumnSpacing);
    }
}

const Session* SessionsView::sessionAt(int row) const {
    const auto& sessions = model_->data().sessions;
    if (row < 0 || static_cast<std::size_t>(row) >= sessions.size()) {
        return nullptr;
    }
    return &sessions[static_cast<std::size_t>(row)];
}

void SessionsView::setHovered(std::optional<std::string> id) {
    if (id == hovered_) {
        return;
    }
    hovered_ = std::move(id);
    table_->viewport()->update();
}

bool SessionsView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress &&
        handleTableKey(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    if (watched == table_->viewport()) {
        if (event->type() == QEvent::Resize) {
            fitTimeColumn();
        } else if (event->type() == QEvent::MouseMove) {
            const auto* move = static_cast<QMouseEvent*>(event);
            const Session* session = sessionAt(table_->rowAt(move->position().toPoint().y()));
            setHovered(session ? std::optional<std::string>(session->id) : std::nullopt);
        } else if (event->type() == QEvent::Leave) {
            setHovered(std::nullopt);
        }
    }
    return ScreenView::eventFilter(watched, event);
}

bool SessionsView::handleTableKey(const QKeyEvent& event) {
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) {
        return false;
    }
    if ((event.key() == Qt::Key_Menu && event.modifiers() == Qt::NoModifier) ||
        (event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier)) {
        // The row's menu, under the row the keys stand on rather than where the pointer is.
        const QRect row = table_->visualRect(current);
        openContextMenu(current.row(), table_->viewport()->mapToGlobal(row.bottomLeft()));
        return true;
    }
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    const bool onBin = current.column() == remove;
    switch (event.key()) {
        case Qt::Key_Delete:
            // As the bin: asked first.
            requestDelete(current.row());
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // On the row as a double click, on the bin as its click.
            if (onBin) {
                requestDelete(current.row());
            } else {
                openDetail(current.row());
            }
            return true;
        case Qt::Key_Space:
            if (onBin) {
                requestDelete(current.row());
                return true;
            }
            return false;
        default:
            return false;
    }
}

QMenu* SessionsView::openContextMenu(int row, const QPoint& globalPos) {
    const Session* session = sessionAt(row);
    if (session == nullptr) {
        return nullptr;
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("sessionMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const std::string id = session->id;
    // The row is found again by identifier: a load may come between the popup and the choice.
    const auto rowOf = [this, id] {
        const auto& sessions = model_->data().sessions;
        for (std::size_t index = 0; index < sessions.size(); ++index) {
            if (sessions[index].id == id) {
                return static_cast<int>(index);
            }
        }
        return -1;
    };
    connect(menu->addAction(QStringLiteral("Edit Session…")), &QAction::triggered, this,
            [this, rowOf] { openDetail(rowOf()); });
    connect(menu->addAction(QStringLiteral("Delete Session")), &QAction::triggered, this,
            [this, rowOf] { requestDelete(rowOf()); });
    menu->popup(globalPos);
    return menu;
}

void SessionsView::openDetail(int row) {
    const Session* session = sessionAt(row);
    if (session == nullptr || !detailSheet_.isNull()) {
        return;
    }
    detailSheet_ = SessionDetailView::makeSheet(state_, *session, this);
    detailSheet_->open();
}

void SessionsView::openManualEntry() {
    if (!manualSheet_.isNull()) {
        return;
    }
    manualSheet_ = ManualEntryView::makeSheet(state_, this);
    if (auto* entry = manualSheet_->findChild<ManualEntryView*>()) {
        connect(entry, &ManualEntryView::added, this,
                [this](const QString& id) { arriving_ = id.toStdString(); });
    }
    manualSheet_->open();
}

void SessionsView::requestDelete(int row) {
    const Session* session = sessionAt(row);
    if (session == nullptr || !confirmation_.isNull()) {
        return;
    }
    pendingDelete_ = *session;
    const design::Confirmation asked =
        sessionDeleteConfirmation(*session, model_->projectName(*session), this);
    // Cancel, Escape or closing the sheet: nothing is deleted.
    connect(asked.sheet, &QDialog::finished, this, [this](int result) {
        std::optional<Session> pending = std::exchange(pendingDelete_, std::nullopt);
        if (result == QDialog::Accepted && pending) {
            model_->deleteSession(pending->id);
        }
    });
    confirmation_ = asked.sheet;
    asked.sheet->open();
}

}  // namespace lexmoor::app::screens
