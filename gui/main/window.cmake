# The main window, the job frame, the completion window, and the program itself.

# The services every window and page shares: dialogs, sounds, scratch text files, the output folder dialog.
add_library(tessello_services STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DialogService.h ${CMAKE_CURRENT_LIST_DIR}/DialogService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputFolder.h ${CMAKE_CURRENT_LIST_DIR}/OutputFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundPlayer.h ${CMAKE_CURRENT_LIST_DIR}/SoundPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextFiles.h ${CMAKE_CURRENT_LIST_DIR}/TextFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Twips.h
)
target_include_directories(tessello_services PUBLIC ${CMAKE_SOURCE_DIR}/gui)
target_link_libraries(tessello_services PUBLIC Qt6::Widgets Qt6::Multimedia)

add_library(tessello_window STATIC
  ${CMAKE_CURRENT_LIST_DIR}/BusyAnimation.h ${CMAKE_CURRENT_LIST_DIR}/BusyAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompletionNotice.h ${CMAKE_CURRENT_LIST_DIR}/CompletionNotice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CoverPreview.h ${CMAKE_CURRENT_LIST_DIR}/CoverPreview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilePattern.h ${CMAKE_CURRENT_LIST_DIR}/FilePattern.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FinishForm.h ${CMAKE_CURRENT_LIST_DIR}/FinishForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JobFrame.h ${CMAKE_CURRENT_LIST_DIR}/JobFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmTabFormLux.h ${CMAKE_CURRENT_LIST_DIR}/frmTabFormLux.cpp
)
target_include_directories(tessello_window PUBLIC ${CMAKE_SOURCE_DIR}/gui)
target_link_libraries(tessello_window PUBLIC
  tessello_services tessello_settings tessello_operations tessello_runner tessello_controls tessello_appearance
  tessello_form_pictures Qt6::Widgets)

add_executable(tessello ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(tessello PRIVATE tessello_window)
set_target_properties(tessello PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${APP_DIR})
