/*
 * Holds the game's texts in one compile-time table and answers two lookups: a text by id and
 * language index, and a language by device tag. The id's number is the row's position and the
 * language index is the column, so finding a text is plain indexing with no search. That works
 * only while rows and TextId agree, which inIdOrder() proves during compilation.
 * languageOfDevice() yields an index that text() takes in turn. The views handed out point at
 * string literals, so callers may keep them as long as the program runs.
 */
#include "localization/TextTable.hpp"

#include <cctype>

namespace loc {

namespace {

using enum TextId;

// Texts as the players of each language read them; accents are part of the text.
constexpr TextRow kRows[] = {
    {StartGame, {"START GAME", "INICIAR JOGO", "EMPEZAR JUEGO"}},
    {Multiplayer, {"MULTIPLAYER", "MULTIJOGADOR", "MULTIJUGADOR"}},
    {Options, {"OPTIONS", "OPÇÕES", "OPCIONES"}},
    {Quit, {"QUIT", "SAIR", "SALIR"}},
    {RateGame, {"RATE THE GAME", "AVALIE O JOGO", "EVALÚA EL JUEGO"}},
    {RemoveAds, {"REMOVE ADS", "REMOVER ANÚNCIOS", "QUITAR ANUNCIOS"}},
    {FollowNewGame, {"FOLLOW MY NEW HORROR GAME", "SIGA MEU NOVO JOGO DE TERROR", "SIGUE MI NUEVO JUEGO DE TERROR"}},
    {OptionsTitle, {"OPTIONS", "OPÇÕES", "OPCIONES"}},
    {OptionsBack, {"BACK", "VOLTAR", "VOLVER"}},
    {Graphics, {"GRAPHICS", "GRÁFICOS", "GRÁFICOS"}},
    {GraphicsLow, {"LOW", "BAIXO", "BAJO"}},
    {GraphicsMedium, {"MEDIUM", "MÉDIO", "MEDIO"}},
    {GraphicsHigh, {"HIGH", "ALTO", "ALTO"}},
    {Volume, {"VOLUME", "VOLUME", "VOLUMEN"}},
    {Difficulty, {"DIFFICULTY", "DIFICULDADE", "DIFICULTAD"}},
    {DifficultyEasy, {"EASY", "FÁCIL", "FÁCIL"}},
    {DifficultyNormal, {"NORMAL", "NORMAL", "NORMAL"}},
    {DifficultyHard, {"HARD", "DIFÍCIL", "DIFÍCIL"}},
    {FpsLimit, {"FPS LIMIT - 30", "LIMITE FPS - 30", "LÍMITE FPS - 30"}},
    {Gamepad, {"GAMEPAD", "CONTROLE", "CONTROL"}},
    {LanguageCaption, {"LANGUAGE", "IDIOMA", "IDIOMA"}},
    {ForestMap, {"FOREST MAP", "MAPA FLORESTA", "MAPA BOSQUE"}},
    {DesertMap, {"DESERT MAP", "MAPA DESERTO", "MAPA DESIERTO"}},
    {FarmingMap, {"FARMING MAP", "MAPA FAZENDA", "MAPA GRANJA"}},
    {Soon, {"SOON", "BREVE", "BREVE"}},
    {No, {"NO", "NÃO", "NO"}},
    {Yes, {"YES", "SIM", "SÍ"}},
    {MapBack, {"BACK", "VOLTAR", "VOLVER"}},
    {CollectPagesHint,
     {"COLLECT SIX PAGES TO WIN THE GAME", "RECOLHA SEIS PÁGINAS PARA GANHAR O JOGO",
      "RECOGER SEIS PÁGINAS PARA GANAR EL JUEGO"}},
    {Loading, {"LOADING...", "CARREGANDO...", "CARGANDO..."}},
    // One trailing blank: the map's name follows.
    {ConfirmPrefix, {"START ", "INICIAR ", "EMPEZAR "}},
    {StoreTitle, {"STORE", "LOJA", "TIENDA"}},
    {StoreBack, {"BACK", "VOLTAR", "VOLVER"}},
    {SkinDefault, {"DEFAULT", "PADRÃO", "ESTÁNDAR"}},
    {SkinPumpkin, {"PUMPKIN", "ABÓBORA", "CALABAZA"}},
    // The third skin: a tall ash-grey wraith of our own.
    {SkinWraith, {"WRAITH", "ESPECTRO", "ESPECTRO"}},
    {NotAvailable, {"NOT AVAILABLE YET", "AINDA NÃO DISPONÍVEL", "AÚN NO DISPONIBLE"}},
    {TapToClose, {"TAP TO CLOSE", "TOQUE PARA FECHAR", "TOCA PARA CERRAR"}},
    {UnlockWithAd, {"\u25B6 UNLOCK", "\u25B6 DESBLOQUEAR", "\u25B6 DESBLOQUEAR"}},
    {AdLoading, {"LOADING AD", "CARREGANDO ANÚNCIO", "CARGANDO ANUNCIO"}},
    {AntiAliasing, {"ANTI-ALIASING", "SUAVIZAÇÃO", "SUAVIZADO"}},
    {AntiAliasingOff, {"OFF", "DESLIGADO", "APAGADO"}},
    {TurnSideways,
     {"TURN THE SCREEN SIDEWAYS OR WIDEN THE WINDOW TO PLAY", "GIRE A TELA OU ALARGUE A JANELA PARA JOGAR",
      "GIRA LA PANTALLA O ENSANCHA LA VENTANA PARA JUGAR"}},
    {AllPagesCollected,
     {"ALL PAGES COLLECTED, RUN TO FINISH", "TODAS AS PÁGINAS COLETADAS, CORRA PARA FINALIZAR",
      "TODAS LAS PÁGINAS RECOGIDAS, CORRE PARA FINALIZAR"}},
    {Sensitivity, {"SENSITIVITY", "SENSIBILIDADE", "SENSIBILIDAD"}},
    {DrawDistance, {"DRAW DISTANCE", "DISTÂNCIA DE VISÃO", "DISTANCIA DE VISIÓN"}},
    {PauseMainMenu, {"MAIN MENU", "MENU PRINCIPAL", "MENÚ PRINCIPAL"}},
    {Continue, {"CONTINUE", "CONTINUAR", "SEGUIR"}},
    {YouAreDead, {"YOU ARE DEAD", "VOCÊ MORREU", "MORISTE"}},
    {ReviveMainMenu, {"MAIN MENU", "MENU PRINCIPAL", "MENÚ PRINCIPAL"}},
    {Revive, {"REVIVE", "REVIVER", "REANIMAR"}},
    // The lines scrawled on the six pages.
    {Page1, {"THE TREES KEEP COUNT", "AS ÁRVORES CONTAM", "LOS ÁRBOLES CUENTAN"}},
    {Page2, {"IT STANDS WHERE THE LIGHT ENDS", "ELE FICA ONDE A LUZ ACABA", "ESTÁ DONDE TERMINA LA LUZ"}},
    {Page3, {"ITS EYE NEVER CLOSES", "SEU OLHO NUNCA FECHA", "SU OJO NUNCA SE CIERRA"}},
    {Page4, {"SIX NIGHTS LOST HERE", "SEIS NOITES PERDIDO AQUI", "SEIS NOCHES PERDIDO AQUÍ"}},
    {Page5, {"THE PATH MOVES AT NIGHT", "A TRILHA MUDA À NOITE", "EL SENDERO CAMBIA DE NOCHE"}},
    {Page6, {"DO NOT STOP WALKING", "NÃO PARE DE ANDAR", "NO DEJES DE CAMINAR"}},
    {AdLabel, {"Advertisement", "Anúncio", "Anuncio"}},
    {AdPlainCountdown, {"Advertisement \u00B7 {n}", "Anúncio \u00B7 {n}", "Anuncio \u00B7 {n}"}},
    {AdRewardIn, {"Reward in {n}", "Recompensa em {n}", "Recompensa en {n}"}},
    {AdRewardEarned, {"Reward earned", "Recompensa ganha", "Recompensa obtenida"}},
    {AdBannerTag, {"Ad", "Anúncio", "Anuncio"}},
    {AdTagline, {"The dead keep watch. Will you?", "Os mortos vigiam. E você?", "Los muertos vigilan. ¿Y tú?"}},
    {AdPlayFree, {"PLAY FREE", "JOGUE GRÁTIS", "JUEGA GRATIS"}},
    {ConsentTitle, {"ADVERTISING", "PUBLICIDADE", "PUBLICIDAD"}},
    {ConsentLine1, {"THIS FREE GAME SHOWS ADVERTISEMENTS.", "ESTE JOGO GRÁTIS MOSTRA ANÚNCIOS.",
                    "ESTE JUEGO GRATIS MUESTRA ANUNCIOS."}},
    {ConsentLine2, {"MAY THEY BE CHOSEN FOR YOU?", "PODEM SER ESCOLHIDOS PARA VOCÊ?", "¿PUEDEN ELEGIRSE PARA TI?"}},
    {ConsentPersonalised, {"PERSONALISED", "PERSONALIZADOS", "PERSONALIZADOS"}},
    {ConsentNotPersonalised, {"NOT PERSONALISED", "NÃO PERSONALIZADOS", "NO PERSONALIZADOS"}},
    {AdChoice, {"ADVERTISING", "PUBLICIDADE", "PUBLICIDAD"}},
    {ProgressNotSaved,
     {"PROGRESS CANNOT BE SAVED ON THIS DEVICE", "O PROGRESSO NÃO PODE SER SALVO NESTE APARELHO",
      "EL PROGRESO NO SE PUEDE GUARDAR EN ESTE DISPOSITIVO"}},
    {GraphicsLost,
     {"The phone took the game's graphics away and has not given them back. Your progress is saved.",
      "O telefone tirou os gráficos do jogo e não os devolveu. Seu progresso está salvo.",
      "El teléfono le quitó los gráficos al juego y no los ha devuelto. Tu progreso está guardado."}},
    {Reload, {"Reload", "Recarregar", "Recargar"}},
    {More, {"MORE", "MAIS", "MÁS"}},
    {MoreTitle, {"MORE OPTIONS", "MAIS OPÇÕES", "MÁS OPCIONES"}},
    {PadLook, {"GAMEPAD LOOK", "OLHAR NO CONTROLE", "VISTA CON CONTROL"}},
    {StickDeadZone, {"STICK DEAD ZONE", "ZONA MORTA DO ANALÓGICO", "ZONA MUERTA DEL STICK"}},
    {InvertLook, {"INVERT VERTICAL LOOK", "INVERTER OLHAR VERTICAL", "INVERTIR VISTA VERTICAL"}},
    {FloatingStick, {"FLOATING STICK", "ANALÓGICO FLUTUANTE", "STICK FLOTANTE"}},
    {LeftHanded, {"LEFT-HANDED", "CANHOTO", "ZURDO"}},
    {Vibration, {"VIBRATION", "VIBRAÇÃO", "VIBRACIÓN"}},
    {BrightnessTitle, {"BRIGHTNESS", "BRILHO", "BRILLO"}},
    {BrightnessHint, {"ADJUST UNTIL THE SYMBOL IS ONLY JUST VISIBLE", "AJUSTE ATÉ O SÍMBOLO FICAR APENAS VISÍVEL",
                      "AJUSTA HASTA QUE EL SÍMBOLO SEA APENAS VISIBLE"}},
    {BrightnessDone, {"DONE", "PRONTO", "LISTO"}},
    {BrightnessButton, {"BRIGHTNESS", "BRILHO", "BRILLO"}},
    {CaptionsOption, {"CAPTIONS", "LEGENDAS", "SUBTÍTULOS"}},
    {ReducedFlashingOption, {"REDUCED FLASHING", "MENOS CLARÕES", "MENOS DESTELLOS"}},
    {CaptionStaticRising, {"[static rising]", "[estática aumentando]", "[la estática aumenta]"}},
    {CaptionSecondStatic, {"[a second static swells]", "[uma segunda estática cresce]", "[crece una segunda estática]"}},
    {CaptionDoorOpens, {"[a door creaks open]", "[uma porta range ao abrir]", "[una puerta cruje al abrirse]"}},
    {CaptionDoorCloses, {"[a door shuts]", "[uma porta se fecha]", "[una puerta se cierra]"}},
    {CaptionThunder, {"[thunder]", "[trovão]", "[trueno]"}},
    {CaptionJumpscare, {"[a piercing shriek]", "[um grito agudo]", "[un chillido agudo]"}},
    {CaptionHeartbeat, {"[your heart pounds]", "[seu coração dispara]", "[tu corazón late con fuerza]"}},
    {CaptionSting, {"[a deep, sudden boom]", "[um estrondo grave e súbito]", "[un estruendo grave y repentino]"}},
    {CaptionPresence, {"[a faint, uneasy hum]", "[um zumbido fraco e inquietante]", "[un zumbido débil e inquietante]"}},
    {CaptionVantorNear, {"[knocking, close by]", "[batidas, bem perto]", "[golpes, muy cerca]"}},
    // The trailhead boards.
    {BoardHeading, {"TRAILS", "TRILHAS", "SENDEROS"}},
    {BoardYouAreHere, {"YOU ARE HERE", "VOCÊ ESTÁ AQUI", "USTED ESTÁ AQUÍ"}},
    {MarkCabin, {"CABIN", "CABANA", "CABAÑA"}},
    {MarkFallenTree, {"FALLEN GIANT", "GIGANTE CAÍDO", "GIGANTE CAÍDO"}},
    {MarkOutcrop, {"ROCK OUTCROP", "ROCHEDO", "PEÑASCO"}},
    {MarkFootbridge, {"FOOTBRIDGE", "PONTE DO RIACHO", "PUENTE DEL ARROYO"}},
    {MarkTruck, {"OLD TRUCK", "CAMINHÃO VELHO", "CAMIÓN VIEJO"}},
    {MarkStoneRing, {"RING OF STONES", "CÍRCULO DE PEDRAS", "CÍRCULO DE PIEDRAS"}},
    {MarkLookout, {"FIRE LOOKOUT", "TORRE DE VIGIA", "TORRE DE VIGÍA"}},
    {MarkWell, {"OLD WELL", "POÇO VELHO", "POZO VIEJO"}},
    {MarkGasStation, {"GAS STATION", "POSTO DE GASOLINA", "GASOLINERA"}},
    {MarkWreckedCar, {"WRECKED CAR", "CARRO BATIDO", "COCHE DESTROZADO"}},
    {MarkWestShack, {"WEST SHACK", "BARRACO OESTE", "CHOZA OESTE"}},
    {MarkEastShack, {"EAST SHACK", "BARRACO LESTE", "CHOZA ESTE"}},
    {MarkWaterTower, {"WATER TOWER", "CAIXA D'ÁGUA", "TANQUE DE AGUA"}},
    {MarkCamp, {"OLD CAMP", "ACAMPAMENTO", "CAMPAMENTO"}},
    {MarkBillboard, {"BILLBOARD", "OUTDOOR", "CARTEL"}},
    {MarkBridge, {"RIVER BRIDGE", "PONTE DO RIO", "PUENTE DEL RÍO"}},
    {MarkFarmhouse, {"FARMHOUSE", "CASA DA FAZENDA", "CASA DE LA GRANJA"}},
    {MarkBarn, {"BARN", "CELEIRO", "GRANERO"}},
    {MarkWindmill, {"WINDMILL", "CATA-VENTO", "MOLINO"}},
    {MarkScarecrow, {"SCARECROW", "ESPANTALHO", "ESPANTAPÁJAROS"}},
    {MarkJetty, {"POND JETTY", "PÍER DO LAGO", "MUELLE DEL ESTANQUE"}},
    {MarkHayStack, {"HAY STACK", "FARDOS DE FENO", "PACAS DE HENO"}},
    {MarkTractor, {"TRACTOR", "TRATOR", "TRACTOR"}},
    {MarkSilo, {"SILO", "SILO", "SILO"}},
};

// Walks the rows with a counter and demands that the row at position i carries the id numbered i.
// TextId gives no explicit values, so its ids count up from 0: StartGame is 0, Multiplayer 1,
// Options 2, Quit 3. Were the Quit row left out, RateGame (4) would sit at position 3 and the
// check would fail; a second Quit row would put 3 at position 4 and fail too.
constexpr bool inIdOrder() {
    int i = 0;
    for (const auto& row : kRows)
        if (static_cast<int>(row.id) != i++) return false;
    // The loop alone cannot notice rows missing at the end, since those present still match. Count
    // equals the number of ids before it, so without the MarkSilo row i would stop at Count - 1
    // and this gives false. Count must therefore stay last in TextId.
    return i == static_cast<int>(Count);
}
// A new text needs its enumerator and its row at the same place in both lists, or the build stops
// here. Only ids are compared: a row given two strings would still compile, with an empty third
// text, and strings in the wrong column would pass unnoticed.
static_assert(inIdOrder(), "one row per text id, in id order");

}  // namespace

// The span refers to the static array itself, so nothing is copied and it stays valid for the
// whole run.
std::span<const TextRow> textTable() { return kRows; }

// Picks the row by id and the column by language: text(TextId::Quit, 2) reads row 3, column 2 and
// gives "SALIR". The result is a view, so a caller that joins texts has to build a std::string
// first, as the menu does for its confirm title.
std::string_view text(TextId id, int language) {
    // The indexing is unchecked, so id must name a real row. TextId::Count is one past the last
    // row: it can serve as a "no text" mark, as in Captions, but must not be passed in.
    const auto& row = kRows[static_cast<int>(id)];
    // The columns follow the values of Language, so reordering those means reordering every row.
    // The range test comes before the cast because a negative index would turn into a huge
    // std::size_t; with it, -1 and 7 both land in column 0.
    return row.text[static_cast<std::size_t>(isLanguage(language) ? language : kEnglish)];
}

// Reduces a tag to its part before the first separator and compares that with two codes, ignoring
// case. "ES_mx" is cut to "ES" and gives Spanish. With no separator find_first_of returns npos and
// substr keeps the whole tag. An empty tag, or one starting with a separator, leaves an empty part
// that matches neither code.
Language languageOfDevice(std::string_view tag) {
    // Only the primary subtag counts: "pt-BR" and "pt_PT" are both Portuguese.
    std::string_view primary = tag.substr(0, tag.find_first_of("-_."));
    // code has to be in lower case, since only the tag's side is folded.
    auto is = [&](std::string_view code) {
        // Equal length is required first: it keeps "est" or "ptx" from matching on their first two
        // letters, and keeps primary[i] within bounds when the tag is shorter than the code.
        if (primary.size() != code.size()) return false;
        // std::tolower is defined only for unsigned char values and EOF, so a plain char, which
        // may be negative for a byte above 127, is cast first.
        for (std::size_t i = 0; i < code.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(primary[i])) != code[i]) return false;
        return true;
    };
    if (is("pt")) return kPortuguese;
    if (is("es")) return kSpanish;
    // Covers English itself as well as every tag not matched above, such as "fr-FR", so callers
    // get a usable index without checking.
    return kEnglish;
}

}  // namespace loc
