#pragma once
// Which game client a window is: each takes typed text in its own way (see ClientHabits).

namespace kalvox {

enum class ClientKind {
  Classic,    // the classic 2D client, and the 3D client
  Orion,      // Orion
  ClassicUO,  // ClassicUO and its forks that keep its chat line
  TazUO,      // TazUO, a ClassicUO fork with its own title
  Enhanced,   // the Enhanced Client
  Own,        // a client the player named in Spielfenster.txt, without saying which it is
};

}  // namespace kalvox
