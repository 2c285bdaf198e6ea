#pragma once
// Tanaka, turned by the zombie machine, wherever she is on 8F.
namespace vemra {

// A tap without the medicine: the notice that she is no longer human. With it, the
// medicine is used up and purifies her, which stops her crawl where she is; her
// room looks the same until it is entered again.
void TapZombieTanaka();

}  // namespace vemra
