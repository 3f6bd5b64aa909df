// The save kept in the browser (linked into flipduel.js with --pre-js): the data folder's save
// files live in IndexedDB, one database with one object store, a file's name as the key and its
// text as the value. Before the program starts they are copied into the data folder of the
// page's in-memory file system, where the game loads and saves as on the desktop. When the game
// has saved there, the program asks for the save to be stored (app/BrowserSaveStore.cpp): under
// a Web Lock that every tab of the game takes for it, one read-write transaction reads the
// stored text, lets the program merge this tab's new wins into it with the game's own save code,
// and puts the result back. Nothing here knows what a save holds.
Module['saveStore'] = (() => {
  // app::kBrowserDataFolder
  const folder = '/data';
  const databaseName = 'flipduel';
  const storeName = 'files';
  const saveFile = 'savedata.json';
  const lockName = 'flipduel-save';

  const store = {
    // The stored save text while the program merges it (it reads it from here).
    storedText: '',
    request: request,
  };

  function describe(error) {
    return error && error.name ? error.name + ': ' + error.message : String(error);
  }

  // The database, opened once and kept; asked again after it failed or was closed.
  let opening = null;
  function database() {
    if (!opening) {
      // indexedDB.open may throw (storage turned off): the promise fails with it.
      opening = new Promise((resolve, reject) => {
        const request = indexedDB.open(databaseName, 1);
        request.onupgradeneeded = () => request.result.createObjectStore(storeName);
        request.onsuccess = () => {
          const opened = request.result;
          // A newer version of the page wants the database: it is opened again when needed.
          opened.onversionchange = () => { opened.close(); opening = null; };
          opened.onclose = () => { opening = null; };
          resolve(opened);
        };
        request.onerror = () => reject(request.error);
      });
      opening.catch(() => { opening = null; });
    }
    return opening;
  }

  // A file's text in the data folder; null when there is none.
  function readText(name) {
    const path = folder + '/' + name;
    return FS.analyzePath(path).exists ? FS.readFile(path, {encoding: 'utf8'}) : null;
  }

  // Before main: the stored files into the data folder. The program waits for it (a run
  // dependency), so the game's first load sees them; without IndexedDB it starts without them.
  function load() {
    addRunDependency('save-store');
    FS.mkdir(folder);
    database().then((opened) => new Promise((resolve, reject) => {
      const transaction = opened.transaction(storeName, 'readonly');
      const files = transaction.objectStore(storeName);
      const names = files.getAllKeys();
      const texts = files.getAll();
      transaction.oncomplete = () => resolve({names: names.result, texts: texts.result});
      transaction.onabort = () => reject(transaction.error);
    })).then((stored) => {
      // (No destructuring here: emscripten's JavaScript optimiser drops it.)
      for (let i = 0; i < stored.names.length; ++i) {
        const name = stored.names[i];
        const text = stored.texts[i];
        // Only a plain name of a file in the folder, holding text, is one of the game's.
        if (typeof name !== 'string' || !/^[^/]+$/.test(name) || name === '.' || name === '..') continue;
        if (typeof text === 'string') FS.writeFile(folder + '/' + name, text);
      }
    }).catch((error) => {
      err('[warning] The browser keeps no save for this page (' + describe(error) +
          '): it starts without earlier wins and tries to store its own at each win');
    }).finally(() => removeRunDependency('save-store'));
  }

  let pending = false;  // a save of this tab's is not stored yet
  let running = false;  // a flush is under way
  let again = false;    // the game saved again meanwhile

  // The program has saved. The flush starts once the frame that saved has returned, in the same
  // task, so the merge never runs inside one of the game's ticks.
  function request() {
    pending = true;
    if (running) {
      again = true;
      return;
    }
    running = true;
    queueMicrotask(flush);
  }

  async function flush() {
    do {
      again = false;
      if (await storeOnce() && !again) pending = false;
    } while (again);
    running = false;
  }

  // The merge failed in the program, which said why.
  class MergeFailure extends Error {}

  // True once the store holds this tab's save; a failure is said in one line.
  async function storeOnce() {
    try {
      const opened = await database();
      await withLock(() => mergeAndPut(opened));
      Module['_flipduel_save_stored']();
      return true;
    } catch (error) {
      if (!(error instanceof MergeFailure)) {
        err('[warning] The save could not be stored in the browser (' + describe(error) +
            '); this page keeps it and stores it with the next win');
      }
      return false;
    }
  }

  function withLock(task) {
    // Every tab of the game takes the same lock, so their merges follow one another.
    if (navigator.locks) return navigator.locks.request(lockName, task);
    // Without Web Locks the read-write transactions on one store still run one at a time.
    return task();
  }

  // One transaction: the stored save read, merged by the program, its files put back (or
  // deleted, where the folder holds none), done when the transaction is complete.
  function mergeAndPut(opened) {
    return new Promise((resolve, reject) => {
      let failure = null;
      const transaction = opened.transaction(storeName, 'readwrite');
      const files = transaction.objectStore(storeName);
      const read = files.get(saveFile);
      read.onsuccess = () => {
        store.storedText = read.result === undefined ? '' : String(read.result);
        const names = Module['_flipduel_save_merge']();
        store.storedText = '';
        if (!names) {
          failure = new MergeFailure();
          transaction.abort();
          return;
        }
        for (const name of UTF8ToString(names).split('\n')) {
          const text = readText(name);
          if (text === null) {
            files.delete(name);
          } else {
            files.put(text, name);
          }
        }
      };
      transaction.oncomplete = () => resolve();
      transaction.onabort = () => reject(failure || transaction.error || new Error('the transaction was aborted'));
    });
  }

  // A tab that goes away or to the background stores what it has not yet.
  function storeIfPending() {
    if (pending && !running) request();
  }
  window.addEventListener('pagehide', storeIfPending);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') storeIfPending();
  });

  Module['preRun'] = [].concat(Module['preRun'] || [], [load]);
  return store;
})();
