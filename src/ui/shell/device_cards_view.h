#pragma once

#include <QWidget>
#include <map>

class QGridLayout;
class QLabel;

namespace mousedeck::ui {

class DeviceCard;
class UiTexts;

// The device cards view: one card per catalogue product, in catalogue
// order, in a grid that scrolls. A chosen card reports its device type.
class DeviceCardsView : public QWidget {
    Q_OBJECT
public:
    DeviceCardsView(const UiTexts& texts, QWidget* parent = nullptr);

    void Clear();
    DeviceCard& AddCard(int device_type, const QString& name, const QString& picture, std::vector<int> modes,
                        bool has_battery);
    DeviceCard* Card(int device_type);
    void SelectCard(int device_type);
    // The selected card, or the first present one when it is absent.
    int SelectedType() const { return selected_; }
    void Retranslate();

signals:
    void cardChosen(int device_type);

private:
    void PlaceCards();

    const UiTexts& texts_;
    QGridLayout* grid_ = nullptr;
    std::vector<DeviceCard*> cards_;
    int selected_ = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace mousedeck::ui
