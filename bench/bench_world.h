// What the world benchmarks share: the game set up once per process over the
// shipped resources, the every-object-acting world, and the process's heap
// allocation count (bench_world.cpp replaces the global operator new).
#pragma once

class MapLayer;
class PlayScene;

namespace benchbase {

void setUpGame();
// Removes the writable folder setUpGame made, if it made one.
void tearDownGame();
// A new play scene (a new run's level pick) as the running scene, the run tallies reset.
PlayScene* runPlayScene();
// A play scene on the pitless dense segment chained behind itself, the runner
// invincible under a lasting magnet, as the running scene.
MapLayer* awakeWorld();
// Heap allocations of the process so far.
long long allocations();

}  // namespace benchbase
