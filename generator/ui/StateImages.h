#pragma once

#include <QIcon>

// The state images of the generation window, drawn once and shared by the
// file list, its legend and the first column of the log grid:
//   0 errors logged ("Criado com Erros")     1 written ("Gerado com Sucesso")
//   2 no rows ("Sem Registros")              3 being filled ("Sendo Preenchido")
//   4 warnings ("Com Advertências")
namespace gen {

inline constexpr int StateImageCount = 5;

// The image of that index; a null icon outside 0..4.
QIcon stateImage(int index);

} // namespace gen
