// The page's own words (the loading screen, the hint to turn the phone) in the game's languages,
// and the language they are shown in: the address's ?language=, else the one kept in the settings
// store (the game writes it there when L switches it), else the browser's, else English.
"use strict";
window.PlumwickWords = (() => {
  const STORE_KEY = "plumwick.settings";
  const WORDS = {
    "en": { loading: "Loading the tree house…", turn: "Turn the phone sideways to play" },
    "es": { loading: "Cargando la casa del árbol…", turn: "Gira el teléfono de lado para jugar" },
    "fr": { loading: "La cabane arrive…", turn: "Tourne le téléphone sur le côté pour jouer" },
    "de": { loading: "Das Baumhaus wird geladen …", turn: "Dreh das Handy quer zum Spielen" },
    "pt-BR": { loading: "Carregando a casa na árvore…", turn: "Vire o celular de lado para jogar" },
    "hi": { loading: "पेड़ वाला घर आ रहा है…", turn: "खेलने के लिए फ़ोन को आड़ा करें" },
  };
  // "pt" and its other regions sound like the Brazilian voice we have.
  const ALIASES = { "pt": "pt-BR" };

  function match(tag) {
    if (!tag) return null;
    const code = String(tag).split(/[.@]/)[0].replace("_", "-").toLowerCase();
    for (const known of Object.keys(WORDS)) if (known.toLowerCase() === code) return known;
    const primary = code.split("-")[0];
    if (WORDS[primary]) return primary;
    return ALIASES[primary] || null;
  }

  // The "Language" key of the store the page keeps in the browser's storage (as plumwick-page.js
  // reads it); null when there is none, the storage is refused or the content is damaged.
  function storedLanguage() {
    let content = null;
    try { content = window.localStorage.getItem(STORE_KEY); } catch (e) { return null; }
    if (!content) return null;
    const doc = new DOMParser().parseFromString(content, "application/xml");
    if (doc.getElementsByTagName("parsererror").length) return null;
    for (const e of doc.getElementsByTagName("*"))
      if (e.getAttribute("key") === "Language") return e.getAttribute("value");
    return null;
  }

  function chosen() {
    const params = new URLSearchParams(location.search);
    return match(params.get("language")) || match(storedLanguage()) || match(navigator.language) || "en";
  }

  const language = chosen();
  return { language, words: WORDS[language] };
})();
