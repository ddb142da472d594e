#pragma once

#include "generator/LoadType.h"

#include <QListWidget>
#include <QStringList>
#include <optional>

// The choice list `layoutChoices` of the generation window: a check list in four
// columns holding the layouts of the chosen load type. Items marked
// " (Vetado)" or " (Folha Pagto.)" are disabled and can never be ticked.
namespace gen {

class ChoiceList final : public QListWidget {
    Q_OBJECT
public:
    static constexpr int Columns = 4;

    explicit ChoiceList(QWidget* parent = nullptr);

    // `fillLayoutChoices` without its tick step: the items of the load type
    // (none without a load type).
    void fill(std::optional<LoadType> load);
    // `applyMarkAll`: ignored items disabled and unticked, every other
    // item ticked or unticked as markAll says.
    void applyMarks(bool markAll);
    // Deletes every ignored item ("Mostrar Ignorados" unticked).
    void removeIgnored();

    QStringList texts() const;
    bool isTicked(int row) const;
    bool isSelectable(int row) const;
    void setTicked(int row, bool ticked);
    int tickedCount() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutColumns();
};

} // namespace gen
