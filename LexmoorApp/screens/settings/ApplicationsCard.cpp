#include "screens/settings/ApplicationsCard.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "design/BrandButton.h"
#include "design/GlassSwitch.h"
#include "design/Headers.h"
#include "design/PaletteFollowing.h"
#include "design/PlainText.h"
#include "design/SmallViews.h"
#include "design/SymbolCatalogue.h"
#include "design/TextPieces.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "model/EnumTable.h"
#include "screens/RowFocus.h"
#include "screens/settings/ApplicationPicker.h"
#include "screens/settings/CapabilityCapsule.h"
#include "screens/settings/GoogleDocsRows.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::settings {

namespace {

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

QLabel* secondary(const QString& text, design::TextStyle style, QWidget* parent = nullptr) {
    QLabel* label =
        design::toneLabel(text, design::font(style), design::TextTone::secondary, parent);
    label->setWordWrap(true);
    return label;
}

// The row's application id, as the rows carry it.
constexpr const char* kApplicationKey = "applicationID";

QString adapterName(AdapterType type) {
    const std::string_view name = displayName(type);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

ApplicationsCard::ApplicationsCard(AppState& state, std::shared_ptr<FilePicker> picker,
                                   QWidget* parent)
    : QWidget(parent),
      state_(&state),
      picker_(std::move(picker)),
      model_(new ApplicationsModel(state, this)) {
    setObjectName(QStringLiteral("applications"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new design::SectionHeader(
        QStringLiteral("Applications"),
        QStringLiteral("Google Docs provides exact word counts. Everything else is tracked for "
                       "time and focus only."),
        this));

    connectBlock_ = new QWidget(this);
    auto* connectColumn = new QVBoxLayout(connectBlock_);
    connectColumn->setContentsMargins(0, 0, 0, 0);
    connectColumn->setSpacing(8);
    connectColumn->addWidget(new GoogleDocsConnectRow(state, connectBlock_));
    connectColumn->addWidget(divider());
    column->addWidget(connectBlock_);

    // The rows in a widget of their own: the focus is found among them and given back after a
    // rebuild.
    rows_ = new QWidget(this);
    rows_->setObjectName(QStringLiteral("applicationRows"));
    list_ = new QVBoxLayout(rows_);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(8);
    column->addWidget(rows_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* add = design::brandButton(QStringLiteral("Add Application…"), false);
    add_ = add;
    add->setObjectName(QStringLiteral("addApplication"));
    add->setSymbol("plus");
    auto* refresh = design::brandButton(QStringLiteral("Refresh detected applications"), false);
    refresh->setObjectName(QStringLiteral("refreshApplications"));
    buttons->addWidget(add);
    buttons->addWidget(refresh);
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(add, &QAbstractButton::clicked, this, &ApplicationsCard::addCustomApplication);
    connect(refresh, &QAbstractButton::clicked, this, [this] {
        if (!state_.isNull()) {
            seedApplications(*state_);
        }
    });
    column->addWidget(secondary(
        QStringLiteral("Any app can be added and tracked for time and focus. Exact word counts "
                       "come from Google Docs (via the add-on)."),
        design::TextStyle::caption));

    connect(model_, &screens::ScreenModel::loaded, this, &ApplicationsCard::render);
}

void ApplicationsCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Once per page: the Google Docs rows show the documents the service has now.
    if (!documentsAsked_ && !state_.isNull()) {
        documentsAsked_ = true;
        state_->loadGoogleDocsDocuments();
    }
    model_->setShown(true);
}

void ApplicationsCard::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_->setShown(false);
}

void ApplicationsCard::render() {
    const ApplicationsData& data = model_->data();
    const screens::RowFocus focus = screens::RowFocus::take(*rows_, kApplicationKey);
    connectBlock_->setVisible(!data.googleDocsConnected);
    views::clearLayout(*list_);
    if (data.rows.empty()) {
        auto* empty =
            secondary(QStringLiteral("No applications added yet."), design::TextStyle::body);
        empty->setObjectName(QStringLiteral("noApplications"));
        list_->addWidget(empty);
    }
    for (const ApplicationRow& row : data.rows) {
        QWidget* entry = row.application.adapterType == AdapterType::googleDocs
                             ? new GoogleDocsApplicationRow(*state_, row.application)
                             : applicationRow(row);
        entry->setProperty(kApplicationKey, QString::fromStdString(row.application.id));
        list_->addWidget(entry);
        list_->addWidget(divider());
    }
    // A switch pressed or a bin used keeps the focus in the list: on the same switch, else on
    // the next row; the last row gone, on "Add Application…".
    focus.restore(*rows_, add_);
}

QWidget* ApplicationsCard::applicationRow(const ApplicationRow& row) {
    const WritingApplication& application = row.application;
    auto* entry = new QWidget;
    entry->setObjectName(QStringLiteral("application"));
    auto* column = new QVBoxLayout(entry);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* enabled = new design::GlassSwitch(entry);
    enabled->setObjectName(QStringLiteral("applicationEnabled"));
    enabled->setCheckable(true);
    enabled->setChecked(application.enabled);
    // The switch tracks the application whose name stands beside it.
    enabled->setAccessibleName(QString::fromStdString(application.displayName));
    connect(enabled, &QAbstractButton::toggled, this, [this, application](bool on) {
        if (!state_.isNull()) {
            setApplicationEnabled(*state_, application, on);
        }
    });
    line->addWidget(enabled, 0, Qt::AlignVCenter);

    auto* label = new QWidget(entry);
    auto* labelColumn = new QVBoxLayout(label);
    labelColumn->setContentsMargins(0, 0, 0, 0);
    labelColumn->setSpacing(1);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    auto* name = new QLabel(label);
    name->setObjectName(QStringLiteral("applicationName"));
    name->setFont(design::font(design::TextStyle::body));
    design::PlainText::setText(*name, QString::fromStdString(application.displayName));
    nameRow->addWidget(name);
    nameRow->addWidget(new CapabilityCapsule(row.exactCount, label));
    nameRow->addStretch(1);
    labelColumn->addLayout(nameRow);
    auto* identity = secondary(QString(), design::TextStyle::caption, label);
    design::PlainText::setText(*identity, QString::fromStdString(application.bundleIdentifier) +
                                              QStringLiteral(" · ") +
                                              adapterName(application.adapterType));
    labelColumn->addWidget(identity);
    line->addWidget(label, 1);

    if (row.exactCount) {
        auto* badge = new design::PermissionBadge(model_->data().automation, entry);
        badge->setObjectName(QStringLiteral("automationBadge"));
        line->addWidget(badge, 0, Qt::AlignVCenter);
    }
    auto* remove = new QToolButton(entry);
    remove->setObjectName(QStringLiteral("removeApplication"));
    remove->setAutoRaise(true);
    remove->setToolTip(QStringLiteral("Remove this application"));
    // A screen reader hears which one: the bins of every row share the tooltip.
    remove->setAccessibleName(QStringLiteral("Remove ") +
                              QString::fromStdString(application.displayName));
    design::setSymbol(*remove, "trash", &design::Theme::secondaryText);
    connect(remove, &QToolButton::clicked, this, [this, application] {
        if (!state_.isNull()) {
            removeApplication(*state_, application);
        }
    });
    line->addWidget(remove, 0, Qt::AlignVCenter);
    column->addLayout(line);

    auto* capabilities =
        secondary(QString::fromStdString(row.capabilities), design::TextStyle::caption2, entry);
    capabilities->setObjectName(QStringLiteral("applicationCapabilities"));
    column->addWidget(capabilities);
    return entry;
}

void ApplicationsCard::addCustomApplication() {
    if (state_.isNull()) {
        return;
    }
    ApplicationPicker::open(*state_, picker_, this);
}

}  // namespace lexmoor::app::settings
