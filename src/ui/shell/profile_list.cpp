/*
 * A popup that lists the profiles by their display names. The user can rename a profile in place,
 * activate one with a single click or Enter, or import or export the current profile as an XML
 * file. Open fills the list, sizes it and places it above or below an anchor widget. The list
 * closes either through CloseWith, which sets closing_handled_, or by a click elsewhere, which
 * hideEvent handles. In both cases a profile renamed during this opening can become the active
 * one. Changes go to the controller's actions and are announced with profilesChanged.
 */
#include "ui/shell/profile_list.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/application_controller.h"
#include "app/profile_names.h"
#include "app/task_code.h"
#include "pages/profiles/profile_export.h"
#include "pages/profiles/profile_file_choice.h"
#include "pages/profiles/profile_import.h"
#include "ui/shell/message_box.h"
#include "ui/shell/ui_texts.h"

namespace mousedeck::ui {
namespace {

constexpr int kImportText = 26;
constexpr int kExportText = 27;
constexpr int kProfileWordText = 61;
constexpr int kGap = 5;  // between the list and the button it opens from

// An empty result means nothing was chosen, and Import and Export then stop without a message.
QString DefaultChooseFile(ProfileList::FileChoice choice, QWidget* owner, const UiTexts& texts) {
    if (choice == ProfileList::FileChoice::kImport) {
        return QFileDialog::getOpenFileName(owner, texts.Text(kImportText), QString(),
                                            QStringLiteral("MouseKey (*.xml)"));
    }
    // The dialog adds the suffix before it asks about overwriting, so the
    // question is about the file that will be written.
    QFileDialog dialog(owner, texts.Text(kExportText), QString(), QStringLiteral("Profile (*.xml)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    // A cancelled dialog, or one with no selected file, gives the empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace

ProfileList::ProfileList(const UiTexts& texts, app::ApplicationController& controller,
                         store::ProfileView& view, QWidget* parent)
    : QFrame(parent, Qt::Popup), texts_(texts), controller_(controller), view_(view) {
    setObjectName(QStringLiteral("ProfileList"));
    setFrameShape(QFrame::StyledPanel);
    // The chooser is kept in a member, so Import and Export ask for files only through this one
    // function.
    choose_file_ = [this](FileChoice choice, QWidget* owner) {
        return DefaultChooseFile(choice, owner, texts_);
    };

    list_ = new QListWidget(this);
    // A double click starts the rename editor. It also stops the single-click timer, so a double
    // click renames instead of activating.
    list_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    import_ = new QPushButton(this);
    export_ = new QPushButton(this);

    // A single click waits one double-click interval before activating, which gives a second click
    // time to cancel it.
    click_timer_ = new QTimer(this);
    click_timer_->setSingleShot(true);
    connect(click_timer_, &QTimer::timeout, this, [this] { Activate(clicked_profile_); });
    connect(list_, &QListWidget::itemClicked, this, &ProfileList::OnClicked);
    connect(list_, &QListWidget::itemDoubleClicked, click_timer_, &QTimer::stop);
    connect(list_, &QListWidget::itemChanged, this, &ProfileList::OnItemChanged);
    connect(import_, &QPushButton::clicked, this, [this] {
        // The selection is read before CloseWith hides the list.
        const int selected = SelectedProfile();
        CloseWith([this, selected](bool renamed) {
            ActivateAfterRename(renamed, selected);
            Import();
        });
    });
    connect(export_, &QPushButton::clicked, this, [this] {
        const int selected = SelectedProfile();
        CloseWith([this, selected](bool renamed) {
            ActivateAfterRename(renamed, selected);
            Export();
        });
    });

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(import_);
    buttons->addWidget(export_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 7);
    layout->setSpacing(10);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    setTabOrder(list_, import_);
    setTabOrder(import_, export_);
}

void ProfileList::Open(QWidget* anchor) {
    // Cleared so that a rename from an earlier opening does not count for this one.
    renamed_profile_ = 0;
    Fill();
    Retranslate();
    // At least one row, so an empty list still has a height. For example, 3 profiles with a row
    // height of 20 and a frame width of 1 give 3*20+2 = 62 pixels.
    const int rows = std::max(list_->count(), 1);
    list_->setFixedHeight(rows * list_->sizeHintForRow(0) + 2 * list_->frameWidth());
    adjustSize();
    const QSize size(std::max(anchor->width(), sizeHint().width()), sizeHint().height());
    const QPoint origin = anchor->mapToGlobal(QPoint(0, 0));
    const QRect screen = anchor->screen()->availableGeometry();
    // The list goes above the anchor by preference, and below it when it would cross the screen's
    // top edge.
    int y = origin.y() - kGap - size.height();
    if (y < screen.top()) {
        y = origin.y() + anchor->height() + kGap;
    }
    // Keeps the right edge on screen. For a screen spanning 0 to 1919, a width of 300 and an
    // anchor at x 1800, the upper bound is 1620, so x becomes 1620. The max pins a popup wider
    // than the screen to the left edge.
    const int x =
        std::clamp(origin.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    setGeometry(QRect(QPoint(x, y), size));
    show();
    list_->setFocus();
}

void ProfileList::Retranslate() {
    import_->setText(texts_.Text(kImportText));
    export_->setText(texts_.Text(kExportText));
    import_->setAccessibleName(import_->text());
    export_->setAccessibleName(export_->text());
    list_->setAccessibleName(texts_.Text(kProfileWordText));
}

void ProfileList::Fill() {
    // Set while filling so that OnItemChanged does not treat these setText calls as user renames.
    filling_ = true;
    const std::vector<std::string> names = app::ProfileDisplayNames(controller_);
    // Rows are rebuilt only when the count differs. Otherwise the existing items stay, so an open
    // rename editor survives.
    if (list_->count() != static_cast<int>(names.size())) {
        list_->clear();
        for (std::size_t i = 0; i < names.size(); ++i) {
            auto* item = new QListWidgetItem(list_);
            // The item data holds the 1-based profile number: row 0 is profile 1.
            item->setData(Qt::UserRole, static_cast<int>(i) + 1);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
    }
    // Texts are set in place: this also runs while an edit is being taken.
    for (std::size_t i = 0; i < names.size(); ++i) {
        list_->item(static_cast<int>(i))->setText(QString::fromStdString(names[i]));
    }
    const int current = controller_.CurrentProfile();
    // A current profile outside the list's range leaves the current row as it was.
    if (current >= 1 && current <= list_->count()) {
        list_->setCurrentRow(current - 1);
    }
    filling_ = false;
}

int ProfileList::SelectedProfile() const {
    const QListWidgetItem* item = list_->currentItem();
    // 0 means no selection. Activate and ActivateAfterRename act only on values of 1 or more.
    return item != nullptr ? item->data(Qt::UserRole).toInt() : 0;
}

void ProfileList::OnClicked(QListWidgetItem* item) {
    clicked_profile_ = item->data(Qt::UserRole).toInt();
    // Each click restarts the wait, and the profile clicked last is the one activated when the
    // timer fires.
    click_timer_->start(QApplication::doubleClickInterval());
}

void ProfileList::OnItemChanged(QListWidgetItem* item) {
    if (filling_) {
        return;
    }
    const int profile = item->data(Qt::UserRole).toInt();
    const std::string name = item->text().toStdString();
    // An empty name is ignored: the old one is shown again.
    if (controller_.Actions().RenameProfile(profile, name)) {
        renamed_profile_ = profile;
        emit profilesChanged();
    }
    // The stored name, shown as every display name is; only this row, at
    // once: a later refill would move the current row and close an editor
    // the next rename may already have opened.
    const std::vector<std::string> names = app::ProfileDisplayNames(controller_);
    // The row is rewritten only if its profile number still has a display name.
    if (profile >= 1 && profile <= static_cast<int>(names.size())) {
        filling_ = true;
        item->setText(QString::fromStdString(names[static_cast<std::size_t>(profile - 1)]));
        filling_ = false;
    }
}

void ProfileList::Activate(int profile) {
    CloseWith([this, profile](bool /*renamed*/) {
        // Profile 0 (no selection) only closes the list.
        if (profile >= 1) {
            controller_.Actions().MakeProfileActive(profile);
            emit profilesChanged();
        }
    });
}

void ProfileList::ActivateAfterRename(bool renamed, int selected) {
    // Activates the selected profile only if some profile was renamed during this opening.
    if (renamed && selected >= 1) {
        controller_.Actions().MakeProfileActive(selected);
        emit profilesChanged();
    }
}

void ProfileList::CloseWith(const std::function<void(bool renamed)>& then) {
    const bool renamed = renamed_profile_ != 0;
    // Set before hide so that hideEvent skips its own activation of the renamed profile.
    closing_handled_ = true;
    hide();
    // The callback runs after the list is already hidden.
    then(renamed);  // the choice decides what a rename leads to
}

void ProfileList::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    // Stops a pending single click so that a hidden list activates nothing.
    click_timer_->stop();
    // Closed by a click elsewhere: a renamed profile becomes the active one.
    if (!closing_handled_ && renamed_profile_ >= 1) {
        controller_.Actions().MakeProfileActive(renamed_profile_);
        emit profilesChanged();
    }
    // Both are reset so the next opening starts clean.
    closing_handled_ = false;
    renamed_profile_ = 0;
}

void ProfileList::keyPressEvent(QKeyEvent* event) {
    // Keys the rename editor passed on finish the rename, nothing more.
    const QWidget* focus = QApplication::focusWidget();
    // Focus on a child of the list other than the list itself is the rename editor.
    if (focus != nullptr && focus != list_ && list_->isAncestorOf(focus)) {
        event->accept();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Escape:
            // Escape closes without activating anything, not even a renamed profile.
            closing_handled_ = true;
            hide();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Activate(SelectedProfile());
            return;
        default:
            QFrame::keyPressEvent(event);
    }
}

void ProfileList::Export() {
    const std::string path =
        pages::profiles::ExportPathFor(choose_file_(FileChoice::kExport, parentWidget()).toStdString());
    // An empty path ends the export without a message.
    if (path.empty()) {
        return;
    }
    const devices::DeviceDescription description = controller_.Description();
    // The file is written from the current profile, together with the lighting and buttons of the
    // current device description.
    const pages::profiles::ProfileTarget target{controller_.Database(), controller_.CurrentProfile(),
                                                description.lighting, description.buttons};
    // Text numbers are looked up in the current language through the controller's texts.
    const devices::TextLookup text = [this](int number) { return controller_.Texts().LangText(number); };
    const auto status = pages::profiles::ExportProfileFile(target, text, path);
    if (status != pages::profiles::ProfileFileStatus::kOk) {
        ShowProblem(kExportText, path, status);
    }
}

void ProfileList::Import() {
    const std::string path = choose_file_(FileChoice::kImport, parentWidget()).toStdString();
    if (path.empty()) {
        return;
    }
    const devices::DeviceDescription description = controller_.Description();
    const pages::profiles::ProfileTarget target{controller_.Database(), controller_.CurrentProfile(),
                                                description.lighting, description.buttons};
    const devices::TextLookup text = [this](int number) { return controller_.Texts().LangText(number); };
    // The import itself queues the write of every setting once it stored them.
    const auto result = pages::profiles::ImportProfileFile(
        target, path, text, view_, [this] { controller_.PushTask(app::kTaskWriteAllSettings); });
    // Emitted whatever the status, before any problem message.
    emit profilesChanged();
    if (result.status != pages::profiles::ProfileFileStatus::kOk) {
        ShowProblem(kImportText, path, result.status);
    }
}

void ProfileList::ShowProblem(int title_text, const std::string& path,
                              pages::profiles::ProfileFileStatus status) {
    // The file by its name, then why it could not be used, in the current language.
    const QString words = QString::fromStdString(path) + QLatin1Char('\n') +
                          texts_.Text(pages::profiles::ProfileFileProblemText(status));
    // The one-button box with ready-made words; exec blocks until the user closes it.
    MessageBox box(texts_, title_text, words, parentWidget());
    box.exec();
}

}  // namespace mousedeck::ui
