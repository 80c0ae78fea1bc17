#include "screens/settings/DataManagementCard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "design/BrandButton.h"
#include "design/Disclosure.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/SymbolCatalogue.h"
#include "design/TextPieces.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::settings {

namespace {

constexpr std::size_t kShownBackups = 10;

design::BrandButton* button(const QString& title, const char* name) {
    auto* made = design::brandButton(title, false);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

}  // namespace

DataManagementCard::DataManagementCard(AppState& state, std::shared_ptr<FilePicker> picker,
                                       std::shared_ptr<FileRevealing> revealer, QWidget* parent)
    : QWidget(parent),
      picker_(std::move(picker)),
      revealer_(std::move(revealer)),
      model_(new DataManagementModel(state, this)) {
    setObjectName(QStringLiteral("data"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new design::SectionHeader(QStringLiteral("Data"), QString(), this));

    auto* exports = new QHBoxLayout;
    exports->setSpacing(12);
    auto* csv = button(QStringLiteral("Export CSV…"), "exportCSV");
    auto* json = button(QStringLiteral("Export JSON…"), "exportJSON");
    auto* backup = button(QStringLiteral("Backup Database"), "createBackup");
    // At the leading edge, as the rebuild and destructive buttons below are.
    exports->addWidget(csv);
    exports->addWidget(json);
    exports->addWidget(backup);
    exports->addStretch(1);
    column->addLayout(exports);
    connect(csv, &QAbstractButton::clicked, this, [this] {
        if (picker_) {
            model_->exportData(ExportFormat::csv, *picker_);
        }
    });
    connect(json, &QAbstractButton::clicked, this, [this] {
        if (picker_) {
            model_->exportData(ExportFormat::json, *picker_);
        }
    });
    connect(backup, &QAbstractButton::clicked, model_, &DataManagementModel::createBackup);

    auto* rebuild = button(QStringLiteral("Rebuild Daily Aggregates"), "rebuildAggregates");
    auto* rebuildRow = new QHBoxLayout;
    rebuildRow->addWidget(rebuild);
    rebuildRow->addStretch(1);
    column->addLayout(rebuildRow);
    connect(rebuild, &QAbstractButton::clicked, model_, &DataManagementModel::rebuildAggregates);

    // The backups: a disclosure, closed at first.
    backups_ = new QWidget(this);
    backups_->setObjectName(QStringLiteral("backups"));
    auto* backupsColumn = new QVBoxLayout(backups_);
    backupsColumn->setContentsMargins(0, 0, 0, 0);
    backupsColumn->setSpacing(6);
    auto* title = new design::DisclosureButton(QString(), backups_);
    title->setObjectName(QStringLiteral("backupsTitle"));
    backupsTitle_ = title;
    backupsColumn->addWidget(title);
    backupRows_ = new QWidget(backups_);
    backupList_ = new QVBoxLayout(backupRows_);
    backupList_->setContentsMargins(18, 0, 0, 0);
    backupList_->setSpacing(4);
    backupRows_->setVisible(false);
    backupsColumn->addWidget(backupRows_);
    connect(title, &QAbstractButton::toggled, backupRows_, &QWidget::setVisible);
    column->addWidget(backups_);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    column->addWidget(line);

    auto* deleteHistory = button(QStringLiteral("Delete Session History…"), "deleteHistory");
    auto* factoryReset = button(QStringLiteral("Factory Reset…"), "factoryReset");
    for (auto* destructive : {deleteHistory, factoryReset}) {
        destructive->setDestructive(true);
        auto* row = new QHBoxLayout;
        row->addWidget(destructive);
        row->addStretch(1);
        column->addLayout(row);
    }
    connect(deleteHistory, &QAbstractButton::clicked, this,
            [this] { confirm(DataManagementModel::Confirmation::deleteHistory); });
    connect(factoryReset, &QAbstractButton::clicked, this,
            [this] { confirm(DataManagementModel::Confirmation::factoryReset); });
    QLabel* note = design::toneLabel(
        QStringLiteral("Every destructive action creates a verified local backup first."),
        design::font(design::TextStyle::caption), design::TextTone::secondary, this);
    note->setWordWrap(true);
    column->addWidget(note);

    connect(model_, &screens::ScreenModel::loaded, this, &DataManagementCard::render);
    render();
}

void DataManagementCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_->setShown(true);
}

void DataManagementCard::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_->setShown(false);
}

void DataManagementCard::render() {
    const std::vector<Backup>& backups = model_->data().backups;
    backups_->setVisible(!backups.empty());
    backupsTitle_->setText(
        QStringLiteral("Backups (%1)").arg(static_cast<qlonglong>(backups.size())));
    views::clearLayout(*backupList_);
    const std::size_t shown = std::min(backups.size(), kShownBackups);
    for (std::size_t index = 0; index < shown; ++index) {
        const Backup& backup = backups[index];
        auto* entry = new QWidget;
        entry->setObjectName(QStringLiteral("backup"));
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* name = new QLabel(entry);
        name->setObjectName(QStringLiteral("backupName"));
        name->setFont(design::font(design::TextStyle::caption));
        design::PlainText::setText(*name, QString::fromStdString(backup.url.filename().string()));
        row->addWidget(name);
        row->addStretch(1);
        QLabel* size = design::toneLabel(
            QLocale().formattedDataSize(backup.byteSize, 1, QLocale::DataSizeSIFormat),
            design::font(design::TextStyle::caption), design::TextTone::secondary, entry);
        size->setObjectName(QStringLiteral("backupSize"));
        row->addWidget(size);
        auto* reveal = button(QStringLiteral("Reveal"), "revealBackup");
        connect(reveal, &QAbstractButton::clicked, this, [this, file = backup.url] {
            if (revealer_) {
                revealer_->reveal(file);
            }
        });
        row->addWidget(reveal);
        backupList_->addWidget(entry);
    }
}

void DataManagementCard::confirm(DataManagementModel::Confirmation confirmation) {
    if (!confirmation_.isNull()) {
        return;
    }
    auto* box = new QMessageBox(this);
    confirmation_ = box;
    box->setObjectName(QStringLiteral("dataConfirmation"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // A window of its own inherits no palette: this one wears the scheme of the page it asks for.
    box->setAttribute(Qt::WA_WindowPropagation);
    box->setIcon(QMessageBox::Warning);
    box->setWindowModality(Qt::WindowModal);
    design::PlainText::setMessage(*box, DataManagementModel::confirmationTitle(confirmation),
                                  DataManagementModel::confirmationMessage(confirmation));
    const bool history = confirmation == DataManagementModel::Confirmation::deleteHistory;
    QPushButton* perform =
        box->addButton(history ? QStringLiteral("Delete History") : QStringLiteral("Factory Reset"),
                       QMessageBox::DestructiveRole);
    perform->setObjectName(QStringLiteral("confirmDestructive"));
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(cancel);
    connect(
        perform, &QPushButton::clicked, model_,
        [model = model_, confirmation] { model->perform(confirmation); }, Qt::QueuedConnection);
    box->open();
}

}  // namespace lexmoor::app::settings
