#include "screens/settings/ApplicationPicker.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/FocusRing.h"
#include "design/Glass.h"
#include "design/PaletteFollowing.h"
#include "design/SymbolCatalogue.h"
#include "design/TextPieces.h"
#include "design/TextStyle.h"
#include "design/Theme.h"

namespace lexmoor::app::settings {

namespace {

constexpr int kIconSize = 24;
constexpr int kSearchSymbolSize = 14;
constexpr int kSheetWidth = 460;
constexpr int kSheetHeight = 540;
// An added row's mark: its check and word, how far it stays from the row's end, and the least
// room it leaves between itself and the name.
constexpr int kAddedRole = Qt::UserRole + 1;
constexpr int kMarkGap = 3;
constexpr int kMarkInset = 10;
constexpr int kMarkClearance = 12;

// The picker's own symbols: the text colour a little weaker than full, since thin antialiased
// strokes at half strength fall under 3:1 on a light sheet.
QColor symbolColour(const QPalette& palette) {
    return design::Theme::primary(palette, 0.7);
}

// The entry's icon from the icon theme or its file; none where neither gives a picture.
QIcon entryIcon(const std::optional<std::string>& icon) {
    if (!icon) {
        return {};
    }
    const QString name = QString::fromStdString(*icon);
    if (name.startsWith(QLatin1Char('/'))) {
        if (QFileInfo(name).isFile()) {
            QIcon fromFile(name);
            if (!fromFile.pixmap(kIconSize).isNull()) {
                return fromFile;
            }
        }
    } else if (QIcon::hasThemeIcon(name)) {
        return QIcon::fromTheme(name);
    }
    return {};
}

// `source` as a picture exactly `kIconSize` px square at `scale`: scaled to fit, up as well as
// down (a theme or file may hold only a small or a large one), and centred, so every row's
// name starts at the same place.
QPixmap squared(const QIcon& source, qreal scale) {
    const QPixmap picture = source.pixmap(QSize(kIconSize, kIconSize), scale);
    QPixmap canvas(QSize(kIconSize, kIconSize) * scale);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::transparent);
    if (!picture.isNull()) {
        const QSizeF drawn = picture.deviceIndependentSize().scaled(QSizeF(kIconSize, kIconSize),
                                                                    Qt::KeepAspectRatio);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(
            QRectF(QPointF((kIconSize - drawn.width()) / 2, (kIconSize - drawn.height()) / 2),
                   drawn),
            picture, QRectF(picture.rect()));
    }
    return canvas;
}

// A row's icon: the application's own, drawn as it is on a selected row too (the style would
// tint it with the selection's colour), or a neutral symbol in the symbols' colour,
// and in the selection's text colour on a selected row, so it reads on either ground.
QIcon rowIcon(const QIcon& own, const QPalette& palette) {
    const QIcon normal = own.isNull() ? design::SymbolCatalogue::icon(
                                            "square.and.pencil", symbolColour(palette), kIconSize)
                                      : own;
    const QIcon selected =
        own.isNull() ? design::SymbolCatalogue::icon(
                           "square.and.pencil", palette.color(QPalette::HighlightedText), kIconSize)
                     : own;
    QIcon icon;
    const qreal ratio = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    for (const qreal scale : {1.0, ratio}) {
        icon.addPixmap(squared(normal, scale), QIcon::Normal);
        icon.addPixmap(squared(selected, scale), QIcon::Selected);
        if (ratio == 1.0) {
            break;
        }
    }
    return icon;
}

QString addedText() {
    return QStringLiteral("Added");
}

// Rows as the style draws them, each inside the room the keyboard's focus ring takes: the row
// the keyboard is on, while the list holds the keyboard's focus, wears the controls' one ring
// around its selection, with 1 px of sheet between them. An added one ends in a quiet check
// and "Added", in the symbols' colour (the selection's text colour on a selected row), and its
// name is shortened before it would run under them.
class PickerRowDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(2 * kRingRoom, 2 * kRingRoom);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem row = option;
        row.rect = option.rect.adjusted(kRingRoom, kRingRoom, -kRingRoom, -kRingRoom);
        // The ring marks the focused row, not the style's thin frame.
        row.state.setFlag(QStyle::State_HasFocus, false);
        if (option.state.testFlag(QStyle::State_MouseOver) &&
            !option.state.testFlag(QStyle::State_Selected)) {
            // The row under the pointer shows where a click lands, quieter than the selection
            // that Add takes.
            painter->fillRect(row.rect, design::Theme::primary(option.palette, kHoverStrength));
        }
        paintRow(painter, row, index);
        if (option.state.testFlag(QStyle::State_HasFocus) && option.widget != nullptr &&
            design::showsFocusRing(*option.widget)) {
            // Around the selection's square corners, rounded by the ring's reach alone.
            design::paintFocusRing(*painter, QRectF(option.rect), kRingRoom, option.palette);
        }
    }

  private:
    static constexpr int kRingRoom = design::FocusRing::kReach;
    static constexpr qreal kHoverStrength = 0.1;

    void paintRow(QPainter* painter, const QStyleOptionViewItem& option,
                  const QModelIndex& index) const {
        if (!index.data(kAddedRole).toBool()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget* widget = option.widget;
        const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();

        const QFont markFont = design::font(design::TextStyle::callout);
        const QFontMetrics markMetrics(markFont);
        const int check =
            static_cast<int>(std::ceil(design::SymbolCatalogue::boxForFont(markFont.pixelSize())));
        const int markWidth = check + kMarkGap + markMetrics.horizontalAdvance(addedText());
        const QRect mark(option.rect.right() + 1 - kMarkInset - markWidth, option.rect.top(),
                         markWidth, option.rect.height());

        // The style elides inside its text rectangle less a focus margin on either side; a
        // name already short enough for the room left of the mark is drawn as it is.
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        const int textMargin =
            style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const int room = mark.left() - kMarkClearance - (textRect.left() + textMargin);
        item.text =
            QFontMetrics(item.font).elidedText(item.text, item.textElideMode, std::max(room, 0));
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        const QColor ink = item.state.testFlag(QStyle::State_Selected)
                               ? item.palette.color(QPalette::HighlightedText)
                               : symbolColour(item.palette);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        design::SymbolCatalogue::paint(
            *painter, "checkmark",
            QRectF(mark.left(), mark.center().y() + 0.5 - check / 2.0, check, check), ink);
        painter->setFont(markFont);
        painter->setPen(ink);
        painter->drawText(mark.adjusted(check + kMarkGap, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter, addedText());
        painter->restore();
    }
};

}  // namespace

ApplicationPicker::ApplicationPicker(std::vector<PickableApplication> applications, QWidget* parent)
    : QWidget(parent),
      applications_(std::move(applications)),
      search_(new QLineEdit),
      list_(new QListWidget),
      empty_(design::toneLabel(QString(), design::font(design::TextStyle::body),
                               design::TextTone::secondary, nullptr)),
      add_(design::brandButton(QStringLiteral("Add"), true)) {
    setObjectName(QStringLiteral("applicationPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    search_->setObjectName(QStringLiteral("applicationSearch"));
    search_->setPlaceholderText(QStringLiteral("Search applications"));
    // The placeholder goes once the writer types: a screen reader needs a name that stays.
    search_->setAccessibleName(QStringLiteral("Search applications"));
    search_->setClearButtonEnabled(true);
    QAction* magnifier = search_->addAction(QIcon(), QLineEdit::LeadingPosition);
    magnifier->setObjectName(QStringLiteral("searchSymbol"));
    column->addWidget(design::glassField(search_, this));

    list_->setObjectName(QStringLiteral("installedApplications"));
    list_->setAccessibleName(QStringLiteral("Installed applications"));
    list_->setIconSize({kIconSize, kIconSize});
    list_->setFrameShape(QFrame::NoFrame);
    list_->setUniformItemSizes(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setFont(design::font(design::TextStyle::body));
    design::clearBackground(*list_);
    list_->viewport()->setAutoFillBackground(false);
    list_->setItemDelegate(new PickerRowDelegate(list_));
    // The row under the pointer is drawn so: the list hears the pointer move over it.
    list_->setMouseTracking(true);
    list_->viewport()->setAttribute(Qt::WA_Hover);
    std::vector<QIcon> ownIcons;
    ownIcons.reserve(applications_.size());
    for (const PickableApplication& application : applications_) {
        ownIcons.push_back(entryIcon(application.icon));
        auto* item =
            new QListWidgetItem(QString::fromStdString(application.candidate.displayName), list_);
        item->setToolTip(QString::fromStdString(application.candidate.bundleIdentifier));
        if (application.isAdded()) {
            item->setData(kAddedRole, true);
            // What the mark says, for a screen reader too.
            item->setData(Qt::AccessibleDescriptionRole, addedText());
        }
    }
    column->addWidget(design::glassControl(list_, this), 1);
    // The symbols take their colours from the scheme in force, and again when it switches.
    design::followPalette(
        *this, "icons", [this, magnifier, ownIcons = std::move(ownIcons)](const QPalette& scheme) {
            magnifier->setIcon(design::SymbolCatalogue::icon(
                "magnifyingglass", symbolColour(scheme), kSearchSymbolSize));
            for (int row = 0; row < list_->count(); ++row) {
                list_->item(row)->setIcon(rowIcon(ownIcons[static_cast<std::size_t>(row)], scheme));
            }
        });

    empty_->setObjectName(QStringLiteral("noInstalledApplications"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    column->addWidget(empty_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* other = design::brandButton(QStringLiteral("Other…"), false);
    other->setObjectName(QStringLiteral("otherApplication"));
    other->setToolTip(QStringLiteral("Choose a desktop entry file"));
    cancel_ = design::brandButton(QStringLiteral("Cancel"), false);
    auto* cancel = cancel_;
    cancel->setObjectName(QStringLiteral("cancelApplicationPicker"));
    add_->setObjectName(QStringLiteral("addPickedApplication"));
    buttons->addWidget(other);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(add_);
    column->addLayout(buttons);

    connect(search_, &QLineEdit::textChanged, this, &ApplicationPicker::filter);
    connect(search_, &QLineEdit::returnPressed, this, &ApplicationPicker::choose);
    connect(list_, &QListWidget::currentRowChanged, this, &ApplicationPicker::followSelection);
    connect(list_, &QListWidget::itemActivated, this, &ApplicationPicker::choose);
    connect(add_, &QAbstractButton::clicked, this, &ApplicationPicker::choose);
    connect(other, &QAbstractButton::clicked, this, &ApplicationPicker::otherRequested);
    connect(cancel, &QAbstractButton::clicked, this, &ApplicationPicker::cancelled);

    filter(QString());
    setFocusProxy(search_);
}

QStringList ApplicationPicker::shownNames() const {
    QStringList names;
    for (int row = 0; row < list_->count(); ++row) {
        if (!list_->item(row)->isHidden()) {
            names << list_->item(row)->text();
        }
    }
    return names;
}

QStringList ApplicationPicker::shownAddedNames() const {
    QStringList names;
    for (int row = 0; row < list_->count(); ++row) {
        if (!list_->item(row)->isHidden() && list_->item(row)->data(kAddedRole).toBool()) {
            names << list_->item(row)->text();
        }
    }
    return names;
}

void ApplicationPicker::filter(const QString& text) {
    const QString needle = text.trimmed();
    int firstShown = -1;
    for (int row = 0; row < list_->count(); ++row) {
        const PickableApplication& application = applications_[static_cast<std::size_t>(row)];
        const bool shown = needle.isEmpty() ||
                           list_->item(row)->text().contains(needle, Qt::CaseInsensitive) ||
                           QString::fromStdString(application.candidate.bundleIdentifier)
                               .contains(needle, Qt::CaseInsensitive);
        list_->item(row)->setHidden(!shown);
        if (shown && firstShown < 0) {
            firstShown = row;
        }
    }
    // Typing narrows to what is meant; Return then adds the first that is left.
    const QListWidgetItem* current = list_->currentItem();
    if (current == nullptr || current->isHidden()) {
        list_->setCurrentRow(firstShown);
    }
    if (applications_.empty()) {
        empty_->setText(QStringLiteral(
            "No installed applications were found. Choose “Other…” to pick a desktop entry."));
    } else {
        empty_->setText(QStringLiteral("No application matches “%1”.").arg(needle));
    }
    empty_->setVisible(firstShown < 0);
    followSelection();
}

void ApplicationPicker::followSelection() {
    const QListWidgetItem* current = list_->currentItem();
    add_->setEnabled(current != nullptr && !current->isHidden());
}

void ApplicationPicker::choose() {
    const int row = list_->currentRow();
    if (row < 0 || list_->item(row)->isHidden()) {
        return;
    }
    Q_EMIT chosen(applications_[static_cast<std::size_t>(row)]);
}

ApplicationPicker* ApplicationPicker::open(AppState& state, std::shared_ptr<FilePicker> files,
                                           QWidget* parent) {
    auto* sheet = new design::BrandedSheet(QStringLiteral("Add Application"),
                                           QStringLiteral("Choose a writing application to track."),
                                           "plus", kSheetWidth, kSheetHeight, false, parent);
    sheet->setObjectName(QStringLiteral("applicationPickerSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* picker = new ApplicationPicker(pickableApplications(state), sheet);
    sheet->setContent(picker);
    QPointer<AppState> target(&state);
    connect(picker, &ApplicationPicker::chosen, sheet,
            [target, sheet](const PickableApplication& application) {
                sheet->accept();
                if (!target.isNull() &&
                    recordApplication(*target, application.candidate, application.recordedID)) {
                    design::speakNotice(*sheet, QString::fromStdString(
                                                    application.candidate.displayName + " added"));
                }
            });
    connect(picker, &ApplicationPicker::otherRequested, sheet, [target, sheet, files] {
        // The file dialog follows once the sheet is gone, so the two never stack.
        sheet->accept();
        if (!target.isNull() && files) {
            addApplicationFromFile(*target, *files);
        }
    });
    connect(picker, &ApplicationPicker::cancelled, sheet, &QDialog::reject);
    sheet->setCancelButton(picker->cancel_);
    sheet->open();
    picker->setFocus();
    return picker;
}

void addApplicationFromFile(AppState& state, FilePicker& files) {
    const std::optional<std::filesystem::path> file = files.chooseFile(
        QStringLiteral("Choose a writing application to track"), QStringLiteral("Add"),
        "/usr/share/applications", {QStringLiteral("Applications (*.desktop)")});
    if (!file || file->empty()) {
        return;
    }
    const std::optional<ApplicationCandidate> candidate = applicationFromDesktopFile(*file);
    if (!candidate) {
        state.setAlertMessage(std::string(kNotAnApplication));
        return;
    }
    // A row an earlier version stored under a former id of the entry is this application too.
    recordApplication(state, *candidate, recordedRowOf(state, *candidate));
}

}  // namespace lexmoor::app::settings
