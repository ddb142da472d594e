# One static library per layer, built from the sources of its folder.
#
#   zevaz_layer(<target> [WINDOWS] [EXCLUDE <subfolder>...] LINKS <targets>...)
#
# takes every .cpp and .h below the calling folder except the sub-folders
# named in EXCLUDE (layers of their own) and links the targets it may use.
# WINDOWS: the layer builds windows, and its sources get the window headers
# precompiled as well.
# Engine layers are marked with zevaz_forbid_widgets; the check at the end of
# the configuration fails when one of them reaches Qt Widgets.
function(zevaz_layer target)
  cmake_parse_arguments(L "WINDOWS" "" "EXCLUDE;LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # A folder's main() belongs to its program, not to its layer.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  foreach(sub ${L_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC ${L_LINKS})
  if(L_WINDOWS)
    zevaz_precompiled_headers(${target} WINDOWS)
  else()
    zevaz_precompiled_headers(${target} ENGINE)
  endif()
endfunction()

# The layouts and the annexes register themselves when the program starts
# (a static object in each file), so whoever links them takes every object of
# the library, not only those it names.
set(ZEVAZ_LAYOUTS "$<LINK_LIBRARY:WHOLE_ARCHIVE,zevaz_layouts>")
set(ZEVAZ_ANNEXES "$<LINK_LIBRARY:WHOLE_ARCHIVE,zevaz_annexes>")

# The headers most sources include, compiled once per set and reused by every
# target of the set (their flags are the same): parsing Qt's headers is most
# of what a source costs the compiler. The engine set is compiled by the
# platform, the window set by the window kit.
set(ZEVAZ_ENGINE_HEADERS <QString> <QStringList> <QVector> <QHash> <QDate> <QDateTime>
    <QDir> <QFile> <QFileInfo> <QByteArray> <QSet> <QMap>)
set(ZEVAZ_WINDOW_HEADERS ${ZEVAZ_ENGINE_HEADERS}
    <QWidget> <QDialog> <QApplication> <QLabel> <QLineEdit> <QPushButton> <QToolButton>
    <QComboBox> <QCheckBox> <QGroupBox> <QPlainTextEdit> <QTableView> <QHeaderView>
    <QBoxLayout> <QGridLayout> <QKeyEvent> <QPainter>)

#   zevaz_precompiled_headers(<target> ENGINE|WINDOWS)
function(zevaz_precompiled_headers target kind)
  if(kind STREQUAL "WINDOWS")
    set(host zevaz_window_kit)
    set(headers ${ZEVAZ_WINDOW_HEADERS})
  else()
    set(host zevaz_platform)
    set(headers ${ZEVAZ_ENGINE_HEADERS})
  endif()
  if(target STREQUAL host)
    target_precompile_headers(${target} PRIVATE ${headers})
  else()
    target_precompile_headers(${target} REUSE_FROM ${host})
  endif()
endfunction()

set_property(GLOBAL PROPERTY ZEVAZ_WIDGET_FREE_TARGETS "")

function(zevaz_forbid_widgets)
  set_property(GLOBAL APPEND PROPERTY ZEVAZ_WIDGET_FREE_TARGETS ${ARGN})
endfunction()

# Every target a target links, directly or through others.
function(_zevaz_linked target out)
  set(seen ${${out}})
  get_target_property(links ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(lib ${links} ${interface})
    if(lib AND TARGET ${lib} AND NOT lib IN_LIST seen)
      list(APPEND seen ${lib})
      get_target_property(aliased ${lib} ALIASED_TARGET)
      if(aliased)
        list(APPEND seen ${aliased})
        _zevaz_linked(${aliased} seen)
      endif()
      _zevaz_linked(${lib} seen)
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Fails the configuration when an engine layer links Qt Widgets or
# PrintSupport, directly or through another layer.
function(zevaz_check_widget_free)
  get_property(targets GLOBAL PROPERTY ZEVAZ_WIDGET_FREE_TARGETS)
  foreach(target ${targets})
    set(linked "")
    _zevaz_linked(${target} linked)
    foreach(gui Qt6::Widgets Qt6::PrintSupport Qt::Widgets Qt::PrintSupport)
      if(gui IN_LIST linked)
        message(FATAL_ERROR "${target} links ${gui}: the engine layers run without windows")
      endif()
    endforeach()
  endforeach()
endfunction()
