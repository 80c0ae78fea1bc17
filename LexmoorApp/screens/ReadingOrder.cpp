#include "screens/ReadingOrder.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QWidget>
#include <algorithm>
#include <tuple>
#include <unordered_set>

namespace lexmoor::app::screens {

namespace {

class ReadingWalk {
  public:
    std::vector<QWidget*> stops;

    void widget(const QWidget& widget) {
        if (!seen_.insert(&widget).second) {
            return;
        }
        if ((widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
            widget.focusProxy() == nullptr) {
            stops.push_back(const_cast<QWidget*>(&widget));
        }
        if (const QLayout* own = widget.layout()) {
            layout(*own);
        }
        for (QObject* child : widget.children()) {
            if (child->isWidgetType()) {
                const auto& inner = *static_cast<const QWidget*>(child);
                if (!inner.isWindow()) {
                    this->widget(inner);
                }
            }
        }
    }

  private:
    void layout(const QLayout& layout) {
        for (QLayoutItem* item : placed(layout)) {
            if (const QWidget* inner = item->widget()) {
                if (!inner->isWindow()) {
                    widget(*inner);
                }
            } else if (const QLayout* nested = item->layout()) {
                this->layout(*nested);
            }
        }
    }

    // The items as they read. A grid's and a form's indexes follow their insertion, not
    // their rows; a reversed box places its first item last.
    static std::vector<QLayoutItem*> placed(const QLayout& layout) {
        struct Cell {
            int row;
            int column;
            int index;
            QLayoutItem* item;
        };
        std::vector<Cell> cells;
        for (int index = 0; index < layout.count(); ++index) {
            QLayoutItem* item = layout.itemAt(index);
            int row = 0;
            int column = index;
            if (const auto* grid = qobject_cast<const QGridLayout*>(&layout)) {
                int rowSpan = 0;
                int columnSpan = 0;
                grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            } else if (const auto* form = qobject_cast<const QFormLayout*>(&layout)) {
                QFormLayout::ItemRole role = QFormLayout::SpanningRole;
                form->getItemPosition(index, &row, &role);
                // The label before its field; a spanning item has the row to itself.
                column = role == QFormLayout::FieldRole ? 1 : 0;
            }
            cells.push_back({row, column, index, item});
        }
        std::sort(cells.begin(), cells.end(), [](const Cell& left, const Cell& right) {
            return std::tie(left.row, left.column, left.index) <
                   std::tie(right.row, right.column, right.index);
        });
        if (const auto* box = qobject_cast<const QBoxLayout*>(&layout)) {
            const QBoxLayout::Direction direction = box->direction();
            if (direction == QBoxLayout::RightToLeft || direction == QBoxLayout::BottomToTop) {
                std::reverse(cells.begin(), cells.end());
            }
        }
        std::vector<QLayoutItem*> items;
        items.reserve(cells.size());
        for (const Cell& cell : cells) {
            items.push_back(cell.item);
        }
        return items;
    }

    std::unordered_set<const QWidget*> seen_;
};

}  // namespace

std::vector<QWidget*> ReadingOrder::stops(const QWidget& root) {
    ReadingWalk walk;
    walk.widget(root);
    return std::move(walk.stops);
}

void ReadingOrder::apply(QWidget& root) {
    std::vector<QWidget*> order = stops(root);
    std::erase(order, &root);
    if (order.empty()) {
        return;
    }
    // setTabOrder() moves only widgets that take the focus: a root that takes none (a page, a
    // list) lends itself a policy while its controls are put behind it, where it was built.
    const Qt::FocusPolicy own = root.focusPolicy();
    QWidget* previous = &root;
    if (root.focusProxy() != nullptr) {
        // A policy set on it would pass to its proxy: the first control keeps its place.
        previous = order.front();
        order.erase(order.begin());
    } else if (own == Qt::NoFocus) {
        root.setFocusPolicy(Qt::TabFocus);
    }
    for (QWidget* stop : order) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
    if (root.focusProxy() == nullptr) {
        root.setFocusPolicy(own);
    }
}

}  // namespace lexmoor::app::screens
