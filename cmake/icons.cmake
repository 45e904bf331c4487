# Renders a PNG size of one of our SVG icons at build time (rsvg-convert, from librsvg2-bin).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
function(orv_render_png svg size png)
  get_filename_component(folder ${png} DIRECTORY)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${svg}
    DEPENDS ${svg} VERBATIM)
endfunction()
