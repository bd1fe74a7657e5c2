# The rigid-body physics module (src/engine/physics) runs on Box2D 2.4: Debian's libbox2d-dev on
# the desktop. A build that brings its own Box2D (the web build compiles it from source) defines
# box2d::box2d before this file is read. Only the physics sources include Box2D's headers, so
# the engine links it privately.
if(NOT TARGET box2d::box2d)
  find_package(box2d 2.4 REQUIRED)
endif()
target_link_libraries(engine PRIVATE box2d::box2d)
