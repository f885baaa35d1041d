#include "accessible_roles.h"

#include "accessible_text.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QLabel>

namespace {

// The properties that carry the choices of ExposeAs and ExposeOptionGroup to the factory.
constexpr const char* RoleProperty = "zorbelAccessibleRole";
constexpr const char* GroupProperty = "zorbelAccessibleGroup";
constexpr const char* TextProperty = "zorbelAccessibleText";

QGroupBox* GroupOf(const QObject* object) {
    return object->property(GroupProperty).value<QGroupBox*>();
}

QList<QAbstractButton*> OptionsOf(const QGroupBox* group) {
    QList<QAbstractButton*> options;
    for (QAbstractButton* button :
         group->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        if (GroupOf(button) == group) {
            options.append(button);
        }
    }
    return options;
}

QAccessible::Role RoleOf(const QObject* object) {
    const QVariant role = object->property(RoleProperty);
    return role.isValid() ? role.value<QAccessible::Role>() : QAccessible::NoRole;
}

// A caption is read as the label of the sibling it names, so it is not read a second time alone.
bool IsCaption(const QWidget* widget) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    return label != nullptr && label->buddy() != nullptr;
}

// A widget of a chosen role whose children are the widgets a screen reader should find in it.
class TAccessibleWidget : public QAccessibleWidget {
public:
    TAccessibleWidget(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
        , text_([widget] { return widget->property(TextProperty).toString(); }) {}

    // Only a widget given a text has a text interface.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && widget()->property(TextProperty).isValid()) {
            return static_cast<QAccessibleTextInterface*>(&text_);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // A group frame is named by its title.
    QString text(QAccessible::Text t) const override {
        auto* group = qobject_cast<QGroupBox*>(widget());
        return t == QAccessible::Name && group != nullptr ? group->title().trimmed()
                                                          : QAccessibleWidget::text(t);
    }
    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = Children();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index])
                                                     : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr
                   ? static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object())))
                   : -1;
    }

private:
    QList<QWidget*> Children() const {
        if (auto* group = qobject_cast<QGroupBox*>(widget())) {
            const QList<QAbstractButton*> options = OptionsOf(group);
            return {options.begin(), options.end()};
        }
        QList<QWidget*> children;
        if (role() == QAccessible::StaticText) {
            return children;
        }
        for (QWidget* child : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const bool listed = role() != QAccessible::List || RoleOf(child) == QAccessible::ListItem;
            if (listed && !child->isWindow() && !child->isHidden() && GroupOf(child) == nullptr &&
                !IsCaption(child)) {
                children.append(child);
            }
        }
        return children;
    }

    TAccessibleText text_;
};

// An option that a group frame holds: named by its text, checked or not, inside the frame.
class TAccessibleOption : public QAccessibleWidget {
public:
    explicit TAccessibleOption(QAbstractButton* option)
        : QAccessibleWidget(option, QAccessible::RadioButton) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(GroupOf(widget()));
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return Option()->text().remove(QLatin1Char('&'));
        }
        if (t == QAccessible::Description) {
            const QList<QAbstractButton*> options = OptionsOf(GroupOf(widget()));
            const QString place =
                QStringLiteral("%1 von %2").arg(options.indexOf(Option()) + 1).arg(options.size());
            const QString more = QAccessibleWidget::text(t);
            return more.isEmpty() ? place : place + QStringLiteral(", ") + more;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Option()->isChecked();
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            Option()->click();
        }
    }

private:
    QAbstractButton* Option() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (auto* option = qobject_cast<QAbstractButton*>(widget);
        option != nullptr && GroupOf(option) != nullptr) {
        return new TAccessibleOption(option);
    }
    const QAccessible::Role role = RoleOf(widget);
    return role != QAccessible::NoRole ? new TAccessibleWidget(widget, role) : nullptr;
}

// Sets a property the factory reads. Qt makes a widget's interface at its first change, such as
// its text set in its constructor, and keeps it: that one is dropped, so the next comes from here.
void SetProperty(QWidget* widget, const char* name, const QVariant& value) {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
    widget->setProperty(name, value);
    QAccessible::deleteAccessibleInterface(
        QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget)));
}

} // namespace

void ExposeAs(QWidget* widget, QAccessible::Role role) {
    SetProperty(widget, RoleProperty, QVariant::fromValue(role));
}

void SetAccessibleText(QWidget* widget, const QString& text) {
    widget->setProperty(TextProperty, text);
}

void ExposeOptionGroup(QGroupBox* group, const QList<QAbstractButton*>& options) {
    ExposeAs(group, QAccessible::Grouping);
    for (QAbstractButton* option : options) {
        SetProperty(option, GroupProperty, QVariant::fromValue(group));
    }
}
