# Fails when a source file includes a file of a folder above its own, so that
# the dependencies run one way: the wiring stands on the tool windows, they on
# the main window, it on the application object and settings store, which
# stand on the helpers and texts, and all of them on the platform layer.
# Usage: cmake -DROOT=<source dir> -P IncludeLayers.cmake
set(layers "platform" "texts util" "app" "engine mainwindow itemops menus" "windows" "wiring")

set(rank 0)
foreach(layer IN LISTS layers)
  string(REPLACE " " ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    set(rank_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

set(faults "")
foreach(layer IN LISTS layers)
  string(REPLACE " " ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
    foreach(source IN LISTS sources)
      file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"/]+)/.*$" "\\1" top "${line}")
        if(DEFINED rank_${top} AND rank_${top} GREATER rank_${folder})
          string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" target "${line}")
          string(APPEND faults "  ${source} -> ${target}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that reach a folder above their own:\n${faults}")
endif()
