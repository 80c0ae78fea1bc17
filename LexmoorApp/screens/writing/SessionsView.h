#pragma once

#include <QPointer>
#include <QString>
#include <optional>
#include <string>

#include "design/BrandedSheet.h"
#include "design/ConfirmationSheet.h"
#include "model/Session.h"
#include "screens/ScreenView.h"

class QComboBox;
class QGraphicsOpacityEffect;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QStackedLayout;
class QTableView;

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::design {
class BrandButton;
class BrandedSheet;
}  // namespace lexmoor::app::design

namespace lexmoor::app::screens {

class SessionListModel;
class SessionTableItems;

// The question asked before `session` is deleted, naming it by its day, its time and its
// project (`projectName`, none where unknown), made closed: the list and the detail sheet ask
// alike. Accepted by its "Delete" button only.
design::Confirmation sessionDeleteConfirmation(const Session& session,
                                               const std::optional<std::string>& projectName,
                                               QWidget* parent);
// The text of a session's cells, as the table shows them.
QString sessionNetText(const std::optional<std::int64_t>& net);
// Net words per active minute, one decimal; "—" without active time or a net change.
QString sessionWPMText(const Session& session);

// Every recorded session in a table, newest first, under a filter bar (search, project,
// application, type, Clear). A double click or "Edit Session…" opens the session's detail
// sheet, "Add Entry" the manual entry sheet; the trash button of the row under the pointer
// and "Delete Session" ask before deleting. The keys reach the rows too: Tab onto the table,
// the arrows along its rows and onto a row's trash button (shown on the row they stand on),
// Return opens the row's sheet, Delete asks as the trash button does, and so does Return or
// Space on the trash button; the menu key (or Shift+F10) opens the row's menu under it; a load
// keeps them on the same session. A session added by the manual entry sheet takes the focus on
// its row once it shows, so a screen reader hears it; one the filters hide is told by a
// notice. The table draws the last load's rows: pointer, selection and menus only repaint.
class SessionsView final : public ScreenView {
    Q_OBJECT

  public:
    // The table's columns, in order.
    enum Column { date, time, project, application, type, active, net, wpm, remove, columnCount };

    explicit SessionsView(AppState& state, QWidget* parent = nullptr);
    ~SessionsView() override;

    SessionListModel& model() const { return *model_; }
    QTableView& table() const { return *table_; }
    QLineEdit& searchField() const { return *search_; }
    QComboBox& projectPicker() const { return *projectPicker_; }
    QComboBox& applicationPicker() const { return *applicationPicker_; }
    QComboBox& typePicker() const { return *typePicker_; }
    design::BrandButton& clearButton() const { return *clear_; }
    // 0 while the filter is empty, 1 otherwise.
    qreal clearOpacity() const;
    design::BrandButton& addButton() const { return *add_; }
    // Whether the empty state shows in place of the table.
    bool showsEmptyState() const;

    const std::optional<std::string>& hoveredSessionID() const { return hovered_; }
    const std::optional<std::string>& selectedSessionID() const { return selection_; }

    // The row's context menu ("Edit Session…", "Delete Session"), popped up at `globalPos`.
    QMenu* openContextMenu(int row, const QPoint& globalPos);
    void openDetail(int row);
    void openManualEntry();
    // Asks before deleting the session: the confirmation is open while it waits.
    void requestDelete(int row);

    design::BrandedSheet* detailSheet() const { return detailSheet_; }
    design::BrandedSheet* manualEntrySheet() const { return manualSheet_; }
    // The deletion question while it is open.
    design::BrandedSheet* deleteConfirmation() const { return confirmation_; }
    const std::optional<Session>& pendingDelete() const { return pendingDelete_; }

  protected:
    void render() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* buildFilterBar();
    void syncFilterControls();
    void fillPickers();
    void setHovered(std::optional<std::string> id);
    // The width the loaded rows' longest range takes, never narrower than a day's; then fitted.
    void measureTimeColumn();
    // The time column that wide, as far as the table's width leaves room for it.
    void fitTimeColumn();
    // A key pressed on the table's current row; whether it was taken.
    bool handleTableKey(const QKeyEvent& event);
    const Session* sessionAt(int row) const;

    AppState& state_;
    SessionListModel* model_;
    SessionTableItems* items_;
    QLineEdit* search_;
    QComboBox* projectPicker_;
    QComboBox* applicationPicker_;
    QComboBox* typePicker_;
    design::BrandButton* clear_;
    QGraphicsOpacityEffect* clearEffect_;
    design::BrandButton* add_;
    QStackedLayout* stack_;
    QTableView* table_;
    // The widest range within one day, and the other columns with their spacing, in pixels.
    int sameDayTimeWidth_ = 0;
    int otherColumnsWidth_ = 0;
    // The width the loaded rows' ranges ask for.
    int wantedTimeWidth_ = 0;
    // View state, kept across loads by identifier.
    std::optional<std::string> hovered_;
    std::optional<std::string> selection_;
    // The session the keys stand on, its row and column (the row's first cell or its bin).
    std::optional<std::string> keyed_;
    int keyedRow_ = -1;
    int keyedColumn_ = 0;
    // A session the manual entry sheet added: the next load puts the keys on its row.
    std::optional<std::string> arriving_;
    std::optional<Session> pendingDelete_;
    QPointer<design::BrandedSheet> confirmation_;
    QPointer<design::BrandedSheet> detailSheet_;
    QPointer<design::BrandedSheet> manualSheet_;
};

}  // namespace lexmoor::app::screens
