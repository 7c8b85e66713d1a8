#include "screens.h"

namespace valdrin::screens {

const ScreenCatalog& game_catalog()
{
    static const ScreenCatalog catalog = [] {
        ScreenCatalog c;
        for (const ScreenDefinition* def : {
                 &start1(),
                 &Menu(),
                 &info(),
                 &INTRO(),
                 &autodestruction(),
                 &win(),
                 &Failed(),
                 &vyber(),
                 &vybguner(),
                 &difficult(),
                 &Pass(),
                 &Alien(),
                 &water(),
                 &Animal(),
                 &swamp(),
                 &forest(),
             })
            c.add(*def);
        return c;
    }();
    return catalog;
}

} // namespace valdrin::screens
