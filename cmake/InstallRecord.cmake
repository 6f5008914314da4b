# The record the uninstall (tools/uninstall.sh) works from. `cmake --install`
# runs this first (RB_RECORD_STEP "begin"), before anything is put in place,
# and last of all ("end"). Each install writes a block of its own in the record
# folder (RB_INSTALL_RECORD from the environment, else RB_RECORD_DIR), so that
# installs at the same time never meet: one line each for its DESTDIR, its
# prefix, the folders it is about to make (those of RB_INSTALL_DIRS, relative to
# the prefix, and each missing folder above them) and the files it put in place,
# where they lie. Paths keep every byte: they go through file(WRITE) and
# string() alone, never through a list, which would split them at a ";".
# An install script runs under CMake's oldest policies unless it sets its own.
cmake_policy(VERSION 3.25)

# The part of a path before its last name, without the slashes that end it.
function(rb_parent path out)
  string(FIND "${path}" "/" slash REVERSE)
  if(slash LESS_EQUAL 0)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  string(SUBSTRING "${path}" 0 ${slash} up)
  string(REGEX REPLACE "/+$" "" up "${up}")
  set(${out} "${up}" PARENT_SCOPE)
endfunction()

if(RB_RECORD_STEP STREQUAL "begin")
  set(rb_destdir "$ENV{DESTDIR}")
  set(rb_prefix "${CMAKE_INSTALL_PREFIX}")
  set(rb_record "$ENV{RB_INSTALL_RECORD}")
  if(rb_record STREQUAL "")
    set(rb_record "${RB_RECORD_DIR}")
  endif()
  # A relative path would be found again relative to wherever the uninstall is
  # run; a newline would end a line of the record; CMake reads "\" as "/".
  foreach(what DESTDIR prefix RB_INSTALL_RECORD)
    if(what STREQUAL "DESTDIR")
      set(v "${rb_destdir}")
    elseif(what STREQUAL "prefix")
      set(v "${rb_prefix}")
    else()
      set(v "${rb_record}")
    endif()
    string(FIND "${v}" "\n" nl)
    string(FIND "${v}" "\\" bs)
    if(NOT nl EQUAL -1)
      message(FATAL_ERROR "Nothing installed: the ${what} holds a newline, which the uninstall could not "
                          "read back.")
    elseif(NOT bs EQUAL -1)
      message(FATAL_ERROR "Nothing installed: the ${what} holds a \"\\\", which CMake would read as a \"/\".")
    elseif(NOT v STREQUAL "" AND NOT v MATCHES "^/")
      message(FATAL_ERROR "Nothing installed: the ${what} is relative (${v}); give an absolute path, so that "
                          "the uninstall finds the same place from any folder.")
    endif()
  endforeach()
  string(REGEX REPLACE "/+$" "" rb_destdir "${rb_destdir}")
  set(rb_lines "destdir ${rb_destdir}\nprefix ${rb_prefix}\n")
  foreach(d IN LISTS RB_INSTALL_DIRS)
    set(p "${rb_destdir}${rb_prefix}/${d}")
    while(NOT p STREQUAL "" AND NOT EXISTS "${p}" AND NOT IS_SYMLINK "${p}")
      string(FIND "${rb_lines}" "\nfolder ${p}\n" known)
      if(known EQUAL -1)
        string(APPEND rb_lines "folder ${p}\n")
      endif()
      rb_parent("${p}" p)
    endwhile()
  endforeach()
  file(MAKE_DIRECTORY "${rb_record}")
  string(TIMESTAMP now "%Y%m%d-%H%M%S" UTC)
  while(TRUE)
    string(RANDOM LENGTH 10 tag)
    set(RB_RECORD_BLOCK "${rb_record}/${now}-${tag}.install")
    if(NOT EXISTS "${RB_RECORD_BLOCK}")
      break()
    endif()
  endwhile()
  file(WRITE "${RB_RECORD_BLOCK}" "${rb_lines}")
elseif(RB_RECORD_STEP STREQUAL "end")
  # CMake's list of the files put in place joins them with ";", and a path may
  # hold one. Each starts with the prefix, and what follows it, the path of one
  # of our files, holds none: the first ";" after the prefix ends it.
  set(rest "${CMAKE_INSTALL_MANIFEST_FILES}")
  set(head "${rb_prefix}/")
  string(LENGTH "${head}" head_length)
  set(rb_lines "")
  while(NOT rest STREQUAL "")
    string(SUBSTRING "${rest}" 0 ${head_length} start)
    if(NOT start STREQUAL head)
      message(FATAL_ERROR "A file installed lies outside the prefix ${rb_prefix}: ${rest}")
    endif()
    string(SUBSTRING "${rest}" ${head_length} -1 rest)
    string(FIND "${rest}" ";" semi)
    if(semi EQUAL -1)
      set(name "${rest}")
      set(rest "")
    else()
      string(SUBSTRING "${rest}" 0 ${semi} name)
      math(EXPR semi "${semi} + 1")
      string(SUBSTRING "${rest}" ${semi} -1 rest)
    endif()
    string(APPEND rb_lines "file ${rb_destdir}${head}${name}\n")
  endwhile()
  file(APPEND "${RB_RECORD_BLOCK}" "${rb_lines}")
endif()
