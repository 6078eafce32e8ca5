// The page side of the web storage: each named blob is one key of the page's localStorage,
// "kelvaro/state/game" or "kelvaro/config/preferences", each of its bytes one character of the
// key's text. A blob that could not be set aside is never written over while the page runs.
mergeInto(LibraryManager.library, {
  $KelvaroStore: {
    held: '',         // the text of the blob last read, until kelvaroStoreTake copies it
    told: false,      // a refusal to keep has been said on the console (once, not every second)
    untouchable: {},  // keys of blobs that could not be set aside

    // The page's localStorage, or null where the browser refuses it (storage turned off for
    // the site, a sandboxed frame); then and when a write fails, says so once.
    storage: function(key, problem) {
      try {
        if (!problem && !KelvaroStore.untouchable[key]) return window.localStorage;
      } catch (e) {
        problem = 'the page may not use its storage';
      }
      if (problem && !KelvaroStore.told) err('kelvaro: cannot keep ' + key + ': ' + problem);
      KelvaroStore.told = KelvaroStore.told || !!problem;
      return null;
    },
    key: function(area, name) { return 'kelvaro/' + (area ? 'config/' : 'state/') + UTF8ToString(name); },
  },

  // The blob's length, held for kelvaroStoreTake; -1: none, -2: longer than largest, -3: it
  // holds characters that are not bytes.
  kelvaroStoreRead__deps: ['$KelvaroStore'],
  kelvaroStoreRead: function(area, name, largest) {
    var key = KelvaroStore.key(area, name), storage = KelvaroStore.storage(key);
    var text = storage ? storage.getItem(key) : null;
    if (text === null) return -1;
    if (text.length > largest) return -2;
    if (/[^\x00-\xff]/.test(text)) return -3;
    KelvaroStore.held = text;
    return text.length;
  },

  kelvaroStoreTake__deps: ['$KelvaroStore'],
  kelvaroStoreTake: function(bytes) {
    var text = KelvaroStore.held;
    for (var i = 0; i < text.length; i++) HEAPU8[bytes + i] = text.charCodeAt(i);
    KelvaroStore.held = '';
  },

  // 1 when written whole; 0 when it could not be (the storage full or refused): the old blob stands.
  kelvaroStoreWrite__deps: ['$KelvaroStore'],
  kelvaroStoreWrite: function(area, name, bytes, length) {
    var key = KelvaroStore.key(area, name), storage = KelvaroStore.storage(key), text = '';
    for (var i = 0; i < length; i += 8192) {
      text += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + i, bytes + Math.min(i + 8192, length)));
    }
    try {
      storage.setItem(key, text);
      return 1;
    } catch (e) {
      KelvaroStore.storage(key, storage && e.name);
      return 0;
    }
  },

  // 1 when there is no such blob afterwards.
  kelvaroStoreRemove__deps: ['$KelvaroStore'],
  kelvaroStoreRemove: function(area, name) {
    var key = KelvaroStore.key(area, name), storage = KelvaroStore.storage(key);
    if (storage) storage.removeItem(key);
    return storage ? 1 : 0;
  },

  // Moves the blob to "KEY.unreadable-YYYYMMDD-HHMMSS" (local time; "-2" and on added when
  // that is taken), saying so in one line on the console.
  kelvaroStoreSetAside__deps: ['$KelvaroStore'],
  kelvaroStoreSetAside: function(area, name, why) {
    var key = KelvaroStore.key(area, name), storage = KelvaroStore.storage(key);
    var text = storage ? storage.getItem(key) : null;
    if (text === null) return;
    var now = new Date(), local = new Date(now - now.getTimezoneOffset() * 60000).toISOString();
    var first = key + '.unreadable-' + local.replace(/[-:]/g, '').replace('T', '-').slice(0, 15), aside = first;
    for (var n = 2; storage.getItem(aside) !== null; n++) aside = first + '-' + n;
    var said = 'kelvaro: ' + key + ' cannot be read (' + UTF8ToString(why) + ')';
    try {
      storage.setItem(aside, text);
      storage.removeItem(key);
      err(said + '; set aside as ' + aside);
    } catch (e) {
      KelvaroStore.untouchable[key] = true;
      err(said + ' nor set aside (' + e.name + '); it is left as it is');
    }
  },
});
